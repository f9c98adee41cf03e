/*
 * Builds a playable game from the options and looks after its outputs, recording and end. Create
 * works in a fixed order: replay, output files, tees, runtime and store, recorder, then the scene,
 * and gives nullptr when a needed step fails. Frame then passes each step's input to the recorder
 * before the runtime plays it. Finish flushes the store, commits the report and SDK log files and
 * settles the exit status.
 */
#include "app/GameApp.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/replay/ReplaySetup.h"
#include "board/BoardComponents.h"
#include "data/SavedKeys.h"
#include "game/GameManager.h"
#include "platform/components/EngineComponents.h"
#include "platform/core/Diagnostics.h"
#include "platform/render/RenderQuality.h"
#include "skins/SkinsComponents.h"
#include "ui/UiComponents.h"

namespace magbeads {

namespace fs = std::filesystem;

// Create calls this each time, so a --watch reload registers everything again; the registrations
// have to bear repeating. It must run before a scene loads, since the loader works from the same
// type registry.
void RegisterAllComponents() {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    RegisterBoardComponents();
    RegisterSkinsComponents();
    RegisterUiComponents();
}

SceneLoader GameSceneLoader() {
    return SceneLoader(engine::TypeRegistry::Instance(), {std::string(GameManager::kClassName)});
}

// The first match wins: the option, the installed file, then the source or working directory. Only
// the installed path is tested for existence; a wrong path otherwise shows up when the scene is
// loaded. The --watch runner calls this as well, so the file it watches is the one Create loads.
std::string ResolveScenePath(const Options& options) {
    if (!options.scenePath.empty())
        return options.scenePath;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Installed: <prefix>/games/magbeads with data in <prefix>/share/games/magbeads.
        fs::path installed = exe.parent_path().parent_path() / "share/games/magbeads/scene.json";
        // With the error code passed in, a failed lookup does not throw and counts as not
        // installed.
        if (fs::exists(installed, ec))
            return installed.string();
    }
#ifdef MAGBEADS_SOURCE_ASSETS
    return std::string(MAGBEADS_SOURCE_ASSETS) + "/scene.json";
#else
    return "assets/scene.json";
#endif
}

std::string ResolveSavePath(const Options& options) {
    if (!options.savePath.empty())
        return options.savePath;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is passed over and HOME is tried next.
    if (xdg != nullptr && *xdg == '/')
        return std::string(xdg) + "/magbeads/save.db";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return std::string(home) + "/.local/share/magbeads/save.db";
    return "magbeads-save.db";
}

std::unique_ptr<GameApp> GameApp::Create(const Options& requested, std::ostream& err) {
    RegisterAllComponents();
    Options options = requested;
    std::optional<Replay> replay;
    if (!options.replayPath.empty()) {
        replay = LoadReplayFor(options, MAGBEADS_VERSION);
        if (!replay)
            return nullptr;
    }
    std::unique_ptr<GameApp> app(new GameApp(options));
    // Set before TeeOutputs and StartRecording, which both behave differently for a replay.
    app->replay_ = std::move(replay);
    if (!app->OpenOutputs(err))
        return nullptr;
    // Must follow OpenOutputs: the tees wrap the stream pointers that it sets.
    app->TeeOutputs();

    engine::RuntimeSettings settings;
    settings.seed = options.seed;
    // A replay starts from the recorded store and writes nothing to the player's.
    settings.savePath = app->replay_ ? std::string() : ResolveSavePath(options);
    settings.sdk.remoteValues = options.remote;
    settings.sdk.rewardedVideoAvailable = options.rewardedVideoAvailable;
    settings.sdk.rewardedVideoOutcome = options.rewardedVideoWatched
                                            ? engine::RewardedVideoOutcome::Watched
                                            : engine::RewardedVideoOutcome::ClosedEarly;
    settings.screen = {static_cast<float>(options.screenWidth),
                       static_cast<float>(options.screenHeight)};
    settings.log = &err;
    app->runtime_ = std::make_unique<engine::Runtime>(settings);
    engine::Store& store = app->runtime_->GetStore();
    // The recorded values go in before the colour assist option, so an option given for this run
    // overrides the recording's value.
    if (app->replay_) {
        for (const auto& [key, value] : app->replay_->header.store)
            store.SetInt(key, value);
    }
    if (options.colourAssist)
        WriteSaved(store, SavedKeys::ColourAssist, *options.colourAssist ? 1 : 0);
    // The header is made from the store as it stands here, before the scene loads and can change
    // it.
    if (!app->StartRecording())
        return nullptr;
    if (!options.headless)
        app->MakeSounds();
    if (!options.quality.empty())
        app->SaveQuality();
    // Connected before the scene loads, so that SDK lines written during loading reach the log and
    // the tee.
    if (app->sdkLog_ != nullptr)
        app->runtime_->Sdks().SetLogStream(app->sdkLog_);

    std::string scenePath = ResolveScenePath(options);
    app->loaded_ = GameSceneLoader().LoadFile(scenePath, app->Scene());
    if (!app->loaded_.Ok()) {
        for (const auto& p : app->loaded_.problems)
            err << FormatProblem(scenePath, p) << '\n';
        return nullptr;
    }
    std::vector<GameManager*> managers;
    app->Scene().Root().GetComponentsInChildren(managers, true);
    // The first manager found is kept. A scene without one still loads, so callers of Manager need
    // to allow for that.
    if (!managers.empty())
        app->manager_ = managers.front();
    return app;
}

int GameApp::Finish(int status, std::ostream& err) {
    // The store gets up to five seconds to finish writing. Progress that could not be saved
    // outranks the other results: kExitUnsaved replaces even the 2 set by a failed report.
    const bool saved = runtime_->GetStore().Flush(std::chrono::seconds(5));
    for (auto [file, flag] :
         {std::pair{reportFile_.get(), "--report"}, std::pair{sdkLogFile_.get(), "--sdk-log"}}) {
        // A failed commit does not end the loop, so the other file still gets its commit and its
        // own message.
        if (file != nullptr && !file->Commit()) {
            err << "magbeads: " << flag << ": cannot write " << file->Error() << '\n';
            status = 2;
        }
    }
    return saved ? status : kExitUnsaved;
}

GameApp::~GameApp() {
    // The scene goes before the streams its SDK log writes to.
    runtime_.reset();
}

void GameApp::MakeSounds() {
    // A window plays them: synthesised now, not at each one's first play in the middle of a level.
    const engine::ClipLibrary& clips = runtime_->Clips();
    for (const std::string& name : clips.Names())
        (void)clips.Find(name)->Samples();
}

void GameApp::SaveQuality() {
    std::int32_t setting = 0;  // auto
    // Levels are stored one higher to leave 0 for auto: level value 2 is saved as 3, and
    // SavedQuality in DesktopRunner.cpp subtracts the one again. Text that parses to no level is
    // stored as 0.
    if (auto level = engine::ParseQuality(options_.quality))
        setting = static_cast<std::int32_t>(*level) + 1;
    runtime_->GetStore().SetInt(SavedKeys::GraphicsQuality.name, setting);
}

GameManager* GameApp::Manager() const {
    return manager_.Get();
}

void GameApp::Frame(float seconds) {
    if (recorder_)
        recorder_->Frame(seconds, Scene().input.Pending());
    runtime_->Frame(seconds);
}

// Puts a line tee in front of the report and SDK log, so that each line is also kept for the
// replay's comparison or the recorder. A headless run that neither replays nor records keeps its
// plain streams.
void GameApp::TeeOutputs() {
    const bool recording = !options_.recordPath.empty() || !options_.headless;
    if (!replay_ && !recording)
        return;
    // The recorder does not exist yet when the tees are made, so each line looks for it afresh;
    // lines written before StartRecording are not recorded. The callbacks hold this object's
    // address, so it must not move while the tees live.
    auto keep = [this](bool report) {
        return [this, report](const std::string& line) {
            if (replay_)
                (report ? replayedReport_ : replayedSdk_).push_back(line);
            if (recorder_)
                report ? recorder_->ReportLine(line) : recorder_->SdkLine(line);
        };
    };
    // Both tees take the old pointers before these are redirected; the other way round a tee would
    // feed itself.
    reportTee_ = std::make_unique<LineTee>(report_, keep(true));
    sdkTee_ = std::make_unique<LineTee>(sdkLog_, keep(false));
    report_ = &reportTee_->Stream();
    sdkLog_ = &sdkTee_->Stream();
}

// Returns false only when a recording asked for with --record cannot be made, which makes Create
// give up.
bool GameApp::StartRecording() {
    // A replay recorded again (--replay with --record) keeps the recording's start and input
    // and takes the lines this build writes: what a change that alters play does to its tests.
    std::string path = options_.recordPath;
    // A window always keeps its last runs, so that a player can hand one over.
    const bool kept =
        path.empty() && !replay_ && !options_.headless && options_.screenshotPath.empty();
    // An in-memory store has no path to keep recordings beside, so such a run goes unrecorded
    // unless --record names a file.
    if (kept && !runtime_->GetStore().IsInMemory())
        path = KeptReplayPath(runtime_->GetStore().Path());
    if (path.empty())
        return true;
    std::string error;
    recorder_ = ReplayRecorder::Create(
        path, HeaderFor(options_, runtime_->GetStore(), MAGBEADS_VERSION), &error);
    // Failing to keep a run nobody asked to record is only noted, and the game starts without a
    // recorder.
    if (recorder_ || kept) {
        if (!recorder_)
            engine::Note() << "not keeping a replay of this run: " << path << ": " << error;
        return true;
    }
    engine::Error() << "--record: cannot write " << path << ": " << error;
    return false;
}

bool GameApp::OpenOutputs(std::ostream& err) {
    // An option left empty counts as success and leaves its stream pointer as it was. Otherwise
    // the member file owns the stream and the pointer only borrows it, so the file must outlive
    // everything that writes through it.
    auto open = [&](const std::string& path, std::unique_ptr<engine::OutputFile>& file,
                    std::ostream*& out, const char* flag) {
        if (path.empty())
            return true;
        std::string error;
        file = engine::OutputFile::Open(path, error);
        if (!file) {
            err << "magbeads: " << flag << ": cannot write " << error << '\n';
            return false;
        }
        out = &file->Stream();
        return true;
    };
    // Opening stops at the first failure, so one message is written and later files are not
    // touched.
    return open(options_.reportPath, reportFile_, report_, "--report") &&
           open(options_.sdkLogPath, sdkLogFile_, sdkLog_, "--sdk-log") &&
           open(options_.frameStatsPath, frameStatsFile_, frameStats_, "--frame-stats");
}

}  // namespace magbeads
