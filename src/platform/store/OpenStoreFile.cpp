#include "platform/store/OpenStoreFile.h"

#include <filesystem>
#include <system_error>

#include "platform/store/MoveAside.h"
#include "platform/store/StoreFileCheck.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<StoreFile> InMemory(const std::string& path, const std::string& reason,
                                    std::ostream& log) {
    log << "store: " << path << " " << reason
        << "; progress is kept in memory and is lost when the game closes\n";
    return nullptr;
}

std::string CompanionList(const MovedAside& moved) {
    std::string list;
    for (const std::string& suffix : moved.companions) {
        list += (list.empty() ? " (with its " : ", ") + suffix;
    }
    return list.empty() ? list : list + ")";
}

}  // namespace

std::unique_ptr<StoreFile> OpenStoreFile(const std::string& path, std::ostream& log,
                                         std::chrono::system_clock::time_point now) {
    if (path.empty()) {
        return InMemory("no file path", "was given", log);
    }
    fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    if (!folder.empty() && !fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
        if (error) {
            return InMemory(path, "cannot have its folder created (" + error.message() + ")", log);
        }
    }
    StoreFileCheck check = StoreFileCheck::Of(path);
    if (check.verdict == StoreFileCheck::Verdict::Unusable) {
        return InMemory(path, check.finding, log);
    }
    if (check.verdict == StoreFileCheck::Verdict::Damaged) {
        MovedAside moved = MoveAside(path, now);
        if (!moved.error.empty()) {
            return InMemory(
                path, check.finding + " and cannot be moved aside (" + moved.error + ")", log);
        }
        log << "store: " << path << " " << check.finding << "; moved it to " << moved.name
            << CompanionList(moved) << " and started a fresh store\n";
    }
    std::string openError;
    std::unique_ptr<StoreFile> file = StoreFile::Open(path, openError);
    if (file == nullptr) {
        return InMemory(path, "cannot be written (" + openError + ")", log);
    }
    return file;
}

}  // namespace engine
