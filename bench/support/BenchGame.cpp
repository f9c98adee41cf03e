/*
 * Plays the game headless inside the benchmark process and reads that process's memory sizes. The
 * BenchGame constructor loads the scene with a temporary save, lets Retune change the loaded
 * levels to fit the setup, and only then builds the run loop, so the first frame already sees the
 * changes. After that the caller repeats Step, one frame a call, until it returns true.
 */
#include "BenchGame.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "board/BallController.h"
#include "board/BoardController.h"
#include "data/LevelController.h"
#include "game/GameManager.h"

namespace magbeads::bench {

// The environment variable wins when it is set and not empty; otherwise the path is the data
// directory fixed at build time.
std::string ScenePath() {
    if (const char* scene = std::getenv("MAGBEADS_BENCH_SCENE"); scene != nullptr && *scene)
        return scene;
    return MAGBEADS_BENCH_DATA "/scene.json";
}

// Only picks a path and creates no file. The process id separates benchmarks running at once, and
// the counter separates files within one process, as in magbeads-bench-4321-1-save.db.
TempFile::TempFile(const std::string& stem) {
    static int counter = 0;
    path_ =
        (std::filesystem::temp_directory_path() / ("magbeads-bench-" + std::to_string(getpid()) +
                                                   "-" + std::to_string(++counter) + "-" + stem))
            .string();
}

TempFile::~TempFile() {
    std::error_code ec;
    // A SQLite database can leave these side files next to it. Passing an error code keeps remove
    // from throwing in the destructor, and a file that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path_ + suffix, ec);
}

BenchGame::BenchGame(const GameSetup& setup) : save_("save.db") {
    Options options;
    options.headless = true;
    options.autoplayLevels = setup.levels;
    options.scenePath = ScenePath();
    options.savePath = save_.Path();
    options.seed = setup.seed;
    options.rewardedVideoAvailable = false;
    std::ostringstream err;
    app_ = GameApp::Create(options, err);
    // Retune goes through the manager without checking it, so a scene that has none is rejected
    // here, with the collected error text.
    if (!app_ || app_->Manager() == nullptr)
        throw std::runtime_error("benchmark scene " + options.scenePath + ": " + err.str());
    Retune(setup);
    loop_ = std::make_unique<RunLoop>(*app_);
}

BenchGame::~BenchGame() = default;

void BenchGame::Retune(const GameSetup& setup) {
    GameManager& gm = Manager();
    if (setup.colours > 0) {
        // The first board with a compartment for every colour, and the first level on it that
        // plays that many colours (else the first level, moved onto it with the scheme's first
        // colours); every load plays that level.
        int board = 0;
        // Empty board slots are passed over in the same way as boards with too few compartments.
        while (board < static_cast<int>(gm.boards.size()) &&
               (!gm.boards[board] ||
                static_cast<int>(gm.boards[board]->homeCompartments.size()) < setup.colours))
            ++board;
        if (board == static_cast<int>(gm.boards.size()))
            throw std::runtime_error("benchmark scene: no board has " +
                                     std::to_string(setup.colours) + " compartments");
        int chosen = 0;
        for (size_t i = 0; i < gm.levels.size(); ++i) {
            const LevelController* level = gm.levels[i].Get();
            if (level != nullptr && level->boardIndex == board &&
                static_cast<int>(level->colorsInLevel.size()) == setup.colours &&
                level->colorIndexesToExclude.empty()) {
                chosen = static_cast<int>(i);
                break;
            }
        }
        LevelController* level = gm.levels[chosen].Get();
        if (level->boardIndex != board ||
            static_cast<int>(level->colorsInLevel.size()) != setup.colours) {
            level->boardIndex = board;
            level->colorIndexesToExclude.clear();
            level->colorsInLevel.clear();
            for (int i = 0; i < setup.colours; ++i)
                level->colorsInLevel.push_back(gm.ballColorSchemes[i].ballColor);
        }
        gm.ForceToLevelID = chosen;
        chosenLevel_ = chosen;
    }
    // The bead count and size are applied to every level, not just the chosen one. A setting of
    // zero leaves what the scene has.
    for (const auto& handle : gm.levels) {
        LevelController* level = handle.Get();
        if (level == nullptr)
            continue;
        if (setup.beads > 0)
            level->BallCount = setup.beads - 1;
        if (setup.beadScale > 0) {
            level->BallScale = setup.beadScale;
            level->BallScales.clear();
        }
    }
}

bool BenchGame::Step() {
    BeforeFrame();
    Frame();
    return AfterFrame();
}

int BenchGame::Beads() {
    int n = 0;
    // The list can hold handles that no longer resolve to a bead; those are not counted.
    for (const auto& b : Manager().balls)
        n += b.Get() != nullptr ? 1 : 0;
    return n;
}

namespace {
long StatusField(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        // The colon is part of the prefix, so a longer field name starting with the same letters
        // does not match. The kernel gives these sizes in KiB: 20480 becomes 20971520 bytes.
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10) * 1024;
    }
    return 0;
}
}  // namespace

long ResidentBytes() {
    return StatusField("VmRSS");
}

// The high-water mark belongs to the whole process and does not fall when memory is freed, so it
// includes the peaks of benchmarks run earlier in the same process.
long PeakResidentBytes() {
    return StatusField("VmHWM");
}

}  // namespace magbeads::bench
