#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace magbeads {

/// What the built-in player does with level-end offers.
enum class OfferChoice { Decline, Accept };

/// How the built-in player plays: `Chase` knows where every bead is; `Sweep` sees only the board,
/// the compartments and the buttons, and sweeps the board row by row.
enum class AutoplayStrategy { Chase, Sweep };

/// Everything the command line can ask for.
struct Options {
    bool headless = false;
    /// Levels the built-in player plays; 0 when it does not play.
    int autoplayLevels = 0;
    OfferChoice offers = OfferChoice::Decline;
    /// The built-in player visits the skin screen before each level and buys a random pack
    /// whenever the coins cover it.
    bool autoplaySkins = false;
    AutoplayStrategy autoplayStrategy = AutoplayStrategy::Chase;
    /// Frames a second of fixed frame times; 0 for the default (60 headless, the clock in a
    /// window).
    int fixedFps = 0;
    /// Report file, "-" for standard output, empty for none.
    std::string reportPath;
    /// Simulated seconds after which an unwon level is abandoned.
    double maxSimSeconds = 300;
    /// Store file; empty means the default under the data directory.
    std::string savePath;
    /// Scene file; empty means the shipped one.
    std::string scenePath;
    bool checkScene = false;
    uint64_t seed = 1;
    std::string sdkLogPath;
    std::map<std::string, std::string> remote;
    bool rewardedVideoAvailable = true;
    bool rewardedVideoWatched = true;
    /// --rv-outcome was given: videos end as it says, even for a person playing.
    bool rewardedVideoOutcomeGiven = false;
    int screenWidth = 1242;
    int screenHeight = 2688;
    std::string screenshotPath;
    /// Scene time of the screenshot, seconds; negative when none was asked for.
    double screenshotAt = -1;
    bool watch = false;
    /// Colour assist switched on or off for this and later runs; empty leaves the saved choice.
    std::optional<bool> colourAssist;
    /// Ask for an OpenGL ES 3.0 context (--gl es) instead of OpenGL 3.3 core.
    bool gles = false;
    /// Where to record this run (--record); empty records none, except that a window keeps the
    /// last runs under replays/ beside the save.
    std::string recordPath;
    /// A recording to play back (--replay) instead of taking input.
    std::string replayPath;
    /// Plays a recording made with another game version or scene file.
    bool replayAnyway = false;
    /// Frame statistics file (--frame-stats), "-" for standard output, empty for none.
    std::string frameStatsPath;
    /// Drawing quality (--quality): "low", "medium" or "high"; "auto" chooses and adapts; empty
    /// keeps the saved setting.
    std::string quality;
    bool help = false;
    bool version = false;
};

/// The outcome of reading the command line: the options, or what was wrong with it.
struct ParsedCommandLine {
    Options options;
    /// Empty when the command line was sound.
    std::string error;
};

/// Reads the arguments (without the program name).
[[nodiscard]] ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

/// The usage text of --help.
[[nodiscard]] std::string UsageText();

}  // namespace magbeads
