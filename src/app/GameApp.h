#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/replay/LineTee.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayRecorder.h"
#include "platform/io/OutputFile.h"
#include "platform/runtime/Runtime.h"
#include "scene/SceneLoader.h"

namespace magbeads {

class GameManager;

/// The game as the executable runs it: the engine runtime set up from the command line, the
/// scene file loaded into it, and the output files it writes.
class GameApp {
public:
    /// Sets everything up; on a bad scene file or output path returns nullptr after writing
    /// what is wrong to `err`.
    static std::unique_ptr<GameApp> Create(const Options& options, std::ostream& err);
    ~GameApp();

    [[nodiscard]] engine::Runtime& Runtime() { return *runtime_; }
    [[nodiscard]] engine::Scene& Scene() { return runtime_->GetScene(); }
    /// The scene's GameManager, or nullptr when the scene has none.
    [[nodiscard]] GameManager* Manager() const;
    [[nodiscard]] const Options& GetOptions() const { return options_; }
    /// The report stream (--report), or nullptr.
    [[nodiscard]] std::ostream* Report() { return report_; }
    /// The frame statistics stream (--frame-stats), or nullptr.
    [[nodiscard]] std::ostream* FrameStatsStream() { return frameStats_; }

    /// Runs one frame of `seconds`, recording it first when the run is recorded.
    void Frame(float seconds);

    /// The recording being played back (--replay), or nullptr.
    [[nodiscard]] const Replay* Replaying() const { return replay_ ? &*replay_ : nullptr; }
    /// The report and SDK log lines this run has written so far, kept while it plays a
    /// recording back.
    [[nodiscard]] const std::vector<std::string>& ReplayedReport() const { return replayedReport_; }
    [[nodiscard]] const std::vector<std::string>& ReplayedSdk() const { return replayedSdk_; }

    /// Ends a run that ended with `status`: saves what is still pending and puts the output
    /// files in place, saying on `err` what failed. The run's status, or kExitUnsaved when
    /// progress was not saved, or 2 when an output file could not be written.
    [[nodiscard]] int Finish(int status, std::ostream& err);

private:
    explicit GameApp(const Options& options) : options_(options) {}
    bool OpenOutputs(std::ostream& err);
    void MakeSounds();
    // Tees the report and SDK log into the recording, or into the lists a replay is checked by.
    void TeeOutputs();
    bool StartRecording();
    /// --quality becomes the saved drawing quality setting.
    void SaveQuality();

    Options options_;
    std::unique_ptr<engine::Runtime> runtime_;
    SceneLoadResult loaded_;
    std::unique_ptr<engine::OutputFile> reportFile_, sdkLogFile_, frameStatsFile_;
    std::ostream* report_ = nullptr;
    std::ostream* sdkLog_ = nullptr;
    std::ostream* frameStats_ = nullptr;
    engine::Handle<GameManager> manager_;
    std::optional<Replay> replay_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<LineTee> reportTee_, sdkTee_;
    std::vector<std::string> replayedReport_, replayedSdk_;
};

/// The exit status of a run that ended with progress not saved.
inline constexpr int kExitUnsaved = 3;

/// Registers every component class the scene file may name (idempotent).
void RegisterAllComponents();

/// The loader of the game's scene file: a scene is played only with a GameManager.
[[nodiscard]] SceneLoader GameSceneLoader();

/// The scene file to load: --scene, else the one installed beside the executable, else the
/// source tree's.
[[nodiscard]] std::string ResolveScenePath(const Options& options);

/// The store file to use: --save, else $XDG_DATA_HOME/magbeads/save.db, else
/// ~/.local/share/magbeads/save.db.
[[nodiscard]] std::string ResolveSavePath(const Options& options);

}  // namespace magbeads
