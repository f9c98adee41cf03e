/*
 * Ties recordings to a run's options and judges a replay's output. LoadReplayFor and HeaderFor
 * mirror each other: one copies header fields into the options, the other fills a header from
 * them, so a new field usually belongs in both. CompareReplay checks the report lines first, then
 * the SDK log, and stops at the first difference.
 */
#include "app/replay/ReplaySetup.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "platform/core/Diagnostics.h"
#include "platform/store/Store.h"

namespace magbeads {

namespace fs = std::filesystem;

std::optional<Replay> LoadReplayFor(Options& options, const std::string& version) {
    std::string error;
    std::optional<Replay> replay = ReadReplay(options.replayPath, &error);
    if (!replay) {
        engine::Error() << "--replay: " << options.replayPath << ": " << error;
        return std::nullopt;
    }
    const ReplayHeader& h = replay->header;
    const std::string sceneHash = SceneFileHash(ResolveScenePath(options));
    // Gathers both mismatches so that one message names them together. Each piece starts with a
    // space because it follows "recorded with" directly.
    std::string differs;
    if (h.gameVersion != version)
        differs += " game " + h.gameVersion + " (this is " + version + ")";
    if (h.sceneHash != sceneHash)
        differs += " scene " + h.sceneHash + " (this one is " + sceneHash + ")";
    if (!differs.empty()) {
        if (!options.replayAnyway) {
            engine::Error() << "--replay: " << options.replayPath << " was recorded with" << differs
                            << "; --replay-anyway plays it all the same";
            return std::nullopt;
        }
        engine::Warn() << "--replay: " << options.replayPath << " was recorded with" << differs;
    }
    // The options are changed only from here on, so a refused replay leaves them as they came. The
    // recorded store values are not copied; they stay in the returned replay's header.
    options.seed = h.seed;
    options.screenWidth = h.screenWidth;
    options.screenHeight = h.screenHeight;
    options.rewardedVideoAvailable = h.rewardedVideoAvailable;
    options.rewardedVideoWatched = h.rewardedVideoWatched;
    options.rewardedVideoOutcomeGiven = true;
    options.remote = h.remote;
    options.maxSimSeconds = h.maxSimSeconds;
    options.colourAssist.reset();  // the recorded store holds the choice
    return replay;
}

ReplayHeader HeaderFor(const Options& options, const engine::Store& store,
                       const std::string& version) {
    ReplayHeader h;
    h.gameVersion = version;
    h.sceneHash = SceneFileHash(ResolveScenePath(options));
    h.seed = options.seed;
    h.store = store.Values();
    h.rewardedVideoAvailable = options.rewardedVideoAvailable;
    h.rewardedVideoWatched = options.rewardedVideoWatched;
    h.remote = options.remote;
    h.screenWidth = options.screenWidth;
    h.screenHeight = options.screenHeight;
    h.maxSimSeconds = options.maxSimSeconds;
    return h;
}

std::string KeptReplayPath(const std::string& savePath) {
    std::error_code ec;
    const fs::path folder = fs::path(savePath).parent_path() / "replays";
    fs::create_directories(folder, ec);
    // A folder that is already there is no error.
    if (ec)
        return {};
    const fs::path last = folder / "last.mbreplay";
    // The rename replaces an older previous.mbreplay, so the run before last gives way.
    if (fs::exists(last, ec))
        fs::rename(last, folder / "previous.mbreplay", ec);
    return last.string();
}

// Parsing and dumping also evens out spacing and key order: {"wallMs":12,"a":1} and {"a":1,
// "wallMs":15} both become {"a":1}. A line that is not a JSON object is compared as it stands.
std::string ComparableReportLine(const std::string& line) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return line;
    j.erase("wallMs");
    return j.dump();
}

namespace {

// The first place two lists of lines part, or nothing.
std::optional<std::string> Parting(const std::vector<std::string>& recorded,
                                   const std::vector<std::string>& replayed, const char* what,
                                   std::string (*comparable)(const std::string&)) {
    // Only the shared length is compared line by line, so differing text is reported ahead of a
    // differing count. Five recorded lines against three equal ones give "recorded 5 lines,
    // replayed 3".
    const std::size_t n = std::min(recorded.size(), replayed.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (comparable(recorded[i]) != comparable(replayed[i]))
            return std::string(what) + " line " + std::to_string(i + 1) + ": recorded " +
                   recorded[i] + ", replayed " + replayed[i];
    }
    if (recorded.size() != replayed.size())
        return std::string(what) + ": recorded " + std::to_string(recorded.size()) +
               " lines, replayed " + std::to_string(replayed.size());
    return std::nullopt;
}

// Lets Parting compare SDK lines exactly, with nothing left out.
std::string Same(const std::string& line) {
    return line;
}

}  // namespace

ReplayVerdict CompareReplay(const Replay& recorded, const std::vector<std::string>& reportLines,
                            const std::vector<std::string>& sdkLines) {
    if (auto p = Parting(recorded.reportLines, reportLines, "report", ComparableReportLine))
        return {false, *p};
    if (auto p = Parting(recorded.sdkLines, sdkLines, "SDK log", Same))
        return {false, *p};
    return {};
}

}  // namespace magbeads
