#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/RunLoop.h"

namespace magbeads {
class GameManager;
}

namespace magbeads::bench {

/// The scene file the benchmarks play: $MAGBEADS_BENCH_SCENE when set, else the fixture scene
/// bench/data/scene.json (ten levels on one board of four compartments).
[[nodiscard]] std::string ScenePath();

/// A fresh file name in the temporary folder, removed (with its SQLite companions) when the
/// object goes.
class TempFile {
public:
    explicit TempFile(const std::string& stem);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    [[nodiscard]] const std::string& Path() const { return path_; }

private:
    std::string path_;
};

/// How a benchmark game is set up.
struct GameSetup {
    /// Levels the built-in player plays before the run is over.
    int levels = 1;
    /// When above 0, every regular level makes this many beads (its BallCount is this less one,
    /// since spawning makes one more).
    int beads = 0;
    /// When above 0, every load plays one level of this many colours, on the first board with
    /// as many compartments: the scene's own such level if it has one, else its first level
    /// moved there with the colour table's first colours.
    int colours = 0;
    /// When above 0, every regular level gives its beads this one scale.
    float beadScale = 0;
    uint64_t seed = 1;
};

/// The game as `magbeads --headless --autoplay` runs it, in this process: the scene file loaded
/// into a runtime, the built-in player at the controls, a store file of its own. Frames are
/// driven one at a time so that a benchmark can time just the engine's frame.
class BenchGame {
public:
    /// Loads the scene; throws std::runtime_error with the loader's messages when it fails.
    explicit BenchGame(const GameSetup& setup);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    /// The player's input for the next frame.
    void BeforeFrame() { loop_->BeforeFrame(); }
    /// One engine frame of 1/60 s.
    void Frame() { app_->Frame(kFrameSeconds); }
    /// Observes the frame; true when the run is over (every level won, or one abandoned).
    bool AfterFrame() { return over_ = over_ || loop_->AfterFrame(); }
    /// The three above.
    bool Step();
    /// Runs frames until `done` holds or the run ends; false when it ended first.
    template <class Done>
    bool RunUntil(Done done) {
        while (!done()) {
            if (Step())
                return false;
        }
        return true;
    }

    [[nodiscard]] bool Over() const { return over_; }
    [[nodiscard]] int ExitStatus() const { return loop_->ExitStatus(); }
    [[nodiscard]] GameApp& App() { return *app_; }
    [[nodiscard]] engine::Scene& Scene() { return app_->Scene(); }
    [[nodiscard]] GameManager& Manager() { return *app_->Manager(); }
    /// Beads of the level in play that still exist.
    [[nodiscard]] int Beads();
    /// Index in the level list of the level every load plays (with `colours`), else 0.
    [[nodiscard]] int ChosenLevel() const { return chosenLevel_; }

    static constexpr float kFrameSeconds = 1.0f / 60.0f;

private:
    void Retune(const GameSetup& setup);

    TempFile save_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<RunLoop> loop_;
    bool over_ = false;
    int chosenLevel_ = 0;
};

/// Resident set size of this process now, bytes.
[[nodiscard]] long ResidentBytes();
/// Peak resident set size of this process so far, bytes.
[[nodiscard]] long PeakResidentBytes();

}  // namespace magbeads::bench
