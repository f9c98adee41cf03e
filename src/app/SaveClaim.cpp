#include "app/SaveClaim.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "platform/core/Diagnostics.h"
#include "platform/store/StoreFiles.h"

namespace magbeads {
namespace {

namespace fs = std::filesystem;

/// Every output flag that names a file, with its path.
std::vector<std::pair<std::string_view, std::string>> OutputPaths(const Options& o) {
    return {{"--report", o.reportPath},
            {"--sdk-log", o.sdkLogPath},
            {"--frame-stats", o.frameStatsPath},
            {"--screenshot", o.screenshotPath},
            {"--record", o.recordPath}};
}

std::string FolderProblem(const Options& options, const std::string& save) {
    const fs::path folder = fs::path(save).parent_path();
    if (folder.empty()) {
        return "";
    }
    std::error_code error;
    if (!options.savePath.empty()) {
        if (fs::is_directory(folder, error)) {
            return "";
        }
        return "--save: the folder " + folder.string() +
               (fs::exists(folder, error) ? " is not a folder" : " does not exist");
    }
    if (!fs::is_directory(folder, error) && !fs::create_directories(folder, error) && error) {
        engine::Warn() << "cannot create the folder " << folder.string()
                       << " for the save: " << error.message();
    }
    return "";
}

}  // namespace

std::string OutputPathProblem(std::string_view flag, const std::string& path,
                              const std::string& savePath) {
    if (path.empty() || path == "-" || !engine::WritesStoreFile(path, savePath)) {
        return "";
    }
    return std::string(flag) + ": " + path + " would write over the save " + savePath +
           " or one of its files; choose another path";
}

SaveClaim ClaimSave(const Options& options) {
    const std::string save = ResolveSavePath(options);
    SaveClaim claim;
    for (const auto& [flag, path] : OutputPaths(options)) {
        if (std::string problem = OutputPathProblem(flag, path, save); !problem.empty()) {
            claim.refusal = problem;
            return claim;
        }
    }
    if (claim.refusal = FolderProblem(options, save); !claim.refusal.empty()) {
        return claim;
    }
    // A replay plays from the store it recorded, in memory: it neither reads nor writes the save,
    // and may run beside the game that plays on it.
    if (!options.replayPath.empty())
        return claim;
    engine::StoreLock::Result lock = engine::StoreLock::Acquire(save);
    if (lock.outcome == engine::StoreLock::Outcome::HeldByOther) {
        claim.refusal = "another magbeads is playing with " + save;
        claim.saveInUse = true;
    }
    // A lock that cannot be had at all (a folder this user may not write) is the store's to
    // report: it reads the file and runs on in memory.
    claim.lock = std::move(lock.lock);
    return claim;
}

}  // namespace magbeads
