/*
 * Turns the program's arguments into an `Options` value, or into one error message for the user.
 * `ParseCommandLine` splits each argument into a name and a value, looks the name up in the table
 * from `Flags` and runs that entry's `apply`, which checks the value and writes it into the
 * options. The first problem ends the parse, so an error can come with options that are only
 * partly filled in. Rules that involve two flags are checked once all arguments are read, which
 * makes the order of flags irrelevant to them. The help text is written by hand apart from the
 * table, so a new flag needs an entry in both.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string_view>

namespace magbeads {

namespace {

// Reads a whole decimal number between `min` and `max`, both included. `out` is written only on
// success, so a caller's default survives a failure. `std::from_chars` takes no leading space or
// plus sign and ignores the locale.
bool ParseInt(std::string_view s, long long min, long long max, long long& out) {
    if (s.empty())
        return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Three ways to fail: no digits or a number too large for `long long` (`ec`), text left over
    // after the number (`end`), or a value out of range. "12x" stops at the x and is refused
    // instead of being read as 12.
    if (ec != std::errc() || end != s.data() + s.size() || v < min || v > max)
        return false;
    out = v;
    return true;
}

// Reads a finite number of seconds from 0 to 1e7. Zero passes, so a flag that needs more than zero
// has to test for that itself. `out` is left alone on failure.
bool ParseSeconds(std::string_view s, double& out) {
    if (s.empty())
        return false;
    // `strtod` reads up to a terminating null, which a `string_view` does not promise, hence the
    // copy.
    std::string text(s);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // When nothing could be read, `end` stays at the start of the text, so the first test covers
    // that as well as trailing characters. `strtod` also accepts "inf" and "nan", and returns
    // infinity on overflow; `isfinite` turns all of these down.
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 || v > 1e7)
        return false;
    out = v;
    return true;
}

// One row of the table: how a flag is spelled, whether it has a value, and what it does to the
// options.
struct Flag {
    std::string_view name;
    bool takesValue;
    // Matters only with `takesValue`. An optional value must be joined with "=", because the next
    // argument is never taken for it: "--autoplay=5" plays five levels, while "--autoplay 5"
    // leaves "5" to be refused as an unknown argument.
    bool valueOptional;
    // Gets an empty view when no value was given. A non-empty return ends the parse and becomes
    // the error shown.
    std::function<std::string(Options&, std::string_view)> apply;  // returns an error or ""
};

// Builds the common wording for a refused value; `want` completes the phrase "expected ...".
std::string Bad(std::string_view flag, std::string_view value, std::string_view want) {
    return "bad value \"" + std::string(value) + "\" for " + std::string(flag) + ": expected " +
           std::string(want);
}

// The table is built on the first call and kept for the life of the program, so the `Flag` pointer
// taken from it during parsing stays valid.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"--headless", false, false,
         [](Options& o, std::string_view) {
             o.headless = true;
             return std::string();
         }},
        {"--autoplay", true, true,
         [](Options& o, std::string_view v) {
             long long n = 1;
             // Both "--autoplay" and "--autoplay=" arrive here with an empty value and keep the
             // default of 1. The upper limit keeps the later cast to `int` lossless.
             if (!v.empty() && !ParseInt(v, 1, 1000000, n))
                 return Bad("--autoplay", v, "a level count from 1");
             o.autoplayLevels = static_cast<int>(n);
             return std::string();
         }},
        {"--offers", true, false,
         [](Options& o, std::string_view v) {
             if (v == "decline") {
                 o.offers = OfferChoice::Decline;
             } else if (v == "accept") {
                 o.offers = OfferChoice::Accept;
             } else {
                 return Bad("--offers", v, "decline or accept");
             }
             return std::string();
         }},
        {"--autoplay-skins", false, false,
         [](Options& o, std::string_view) {
             o.autoplaySkins = true;
             return std::string();
         }},
        {"--autoplay-strategy", true, false,
         [](Options& o, std::string_view v) {
             if (v == "chase") {
                 o.autoplayStrategy = AutoplayStrategy::Chase;
             } else if (v == "sweep") {
                 o.autoplayStrategy = AutoplayStrategy::Sweep;
             } else {
                 return Bad("--autoplay-strategy", v, "chase or sweep");
             }
             return std::string();
         }},
        {"--fixed-fps", true, false,
         [](Options& o, std::string_view v) {
             long long n = 0;
             if (!ParseInt(v, 1, 1000, n))
                 return Bad("--fixed-fps", v, "frames a second from 1 to 1000");
             o.fixedFps = static_cast<int>(n);
             return std::string();
         }},
        {"--report", true, false,
         [](Options& o, std::string_view v) {
             o.reportPath = v;
             return std::string();
         }},
        {"--max-sim-seconds", true, false,
         [](Options& o, std::string_view v) {
             // `ParseSeconds` lets 0 through, and has stored it by the time the second test
             // refuses it; the returned error is what tells the caller not to use the options.
             if (!ParseSeconds(v, o.maxSimSeconds) || o.maxSimSeconds <= 0) {
                 return Bad("--max-sim-seconds", v, "a positive number of seconds");
             }
             return std::string();
         }},
        {"--save", true, false,
         [](Options& o, std::string_view v) {
             if (v.empty())
                 return Bad("--save", v, "the path of the store file");
             o.savePath = v;
             return std::string();
         }},
        {"--scene", true, false,
         [](Options& o, std::string_view v) {
             o.scenePath = v;
             return std::string();
         }},
        {"--check-scene", false, false,
         [](Options& o, std::string_view) {
             o.checkScene = true;
             return std::string();
         }},
        {"--seed", true, false,
         [](Options& o, std::string_view v) {
             long long n = 0;
             // The number goes through a signed `long long`, so the largest seed that can be given
             // is 9223372036854775807, half the range of the `uint64_t` it is stored in.
             if (!ParseInt(v, 0, std::numeric_limits<long long>::max(), n))
                 return Bad("--seed", v, "a whole number from 0");
             o.seed = static_cast<uint64_t>(n);
             return std::string();
         }},
        {"--sdk-log", true, false,
         [](Options& o, std::string_view v) {
             o.sdkLogPath = v;
             return std::string();
         }},
        {"--remote", true, false,
         [](Options& o, std::string_view v) {
             auto eq = v.find('=');
             // The key must not be empty, but the value may be. Only the first "=" splits, so
             // "a=b=c" gives key "a" and value "b=c".
             if (eq == std::string_view::npos || eq == 0)
                 return Bad("--remote", v, "KEY=VALUE");
             // The flag can be repeated; a later value for the same key replaces the earlier one.
             o.remote[std::string(v.substr(0, eq))] = std::string(v.substr(eq + 1));
             return std::string();
         }},
        {"--rv", true, false,
         [](Options& o, std::string_view v) {
             if (v == "available") {
                 o.rewardedVideoAvailable = true;
             } else if (v == "none") {
                 o.rewardedVideoAvailable = false;
             } else {
                 return Bad("--rv", v, "available or none");
             }
             return std::string();
         }},
        {"--rv-outcome", true, false,
         [](Options& o, std::string_view v) {
             // Records that an outcome was chosen at all, which `rewardedVideoWatched` alone could
             // not tell apart from its default.
             o.rewardedVideoOutcomeGiven = true;
             if (v == "watched") {
                 o.rewardedVideoWatched = true;
             } else if (v == "closed") {
                 o.rewardedVideoWatched = false;
             } else {
                 return Bad("--rv-outcome", v, "watched or closed");
             }
             return std::string();
         }},
        {"--screen", true, false,
         [](Options& o, std::string_view v) {
             auto x = v.find('x');
             long long w = 0, h = 0;
             // The `npos` test has to come first: `npos + 1` wraps to 0, so "800" would otherwise
             // parse as both width and height. For "1242x2688" the x is at index 4, giving 1242
             // and 2688. A second x, as in "800x600x2", fails because `ParseInt` allows nothing
             // after the number.
             if (x == std::string_view::npos || !ParseInt(v.substr(0, x), 16, 16384, w) ||
                 !ParseInt(v.substr(x + 1), 16, 16384, h)) {
                 return Bad("--screen", v, "WIDTHxHEIGHT in pixels, 16 to 16384 each");
             }
             o.screenWidth = static_cast<int>(w);
             o.screenHeight = static_cast<int>(h);
             return std::string();
         }},
        {"--screenshot", true, false,
         [](Options& o, std::string_view v) {
             o.screenshotPath = v;
             return std::string();
         }},
        {"--screenshot-at", true, false,
         [](Options& o, std::string_view v) {
             if (!ParseSeconds(v, o.screenshotAt))
                 return Bad("--screenshot-at", v, "seconds of scene time");
             return std::string();
         }},
        {"--watch", false, false,
         [](Options& o, std::string_view) {
             o.watch = true;
             return std::string();
         }},
        {"--colour-assist", true, false,
         [](Options& o, std::string_view v) {
             if (v != "on" && v != "off")
                 return Bad("--colour-assist", v, "on or off");
             o.colourAssist = v == "on";
             return std::string();
         }},
        {"--gl", true, false,
         [](Options& o, std::string_view v) {
             if (v != "core" && v != "es")
                 return Bad("--gl", v, "core or es");
             o.gles = v == "es";
             return std::string();
         }},
        {"--record", true, false,
         [](Options& o, std::string_view v) {
             if (v.empty())
                 return Bad("--record", v, "a file path");
             o.recordPath = v;
             return std::string();
         }},
        {"--replay", true, false,
         [](Options& o, std::string_view v) {
             if (v.empty())
                 return Bad("--replay", v, "a recording's path");
             o.replayPath = v;
             return std::string();
         }},
        {"--replay-anyway", false, false,
         [](Options& o, std::string_view) {
             o.replayAnyway = true;
             return std::string();
         }},
        {"--frame-stats", true, false,
         [](Options& o, std::string_view v) {
             o.frameStatsPath = v;
             return std::string();
         }},
        {"--quality", true, false,
         [](Options& o, std::string_view v) {
             if (v != "low" && v != "medium" && v != "high" && v != "auto")
                 return Bad("--quality", v, "low, medium, high or auto");
             o.quality = v;
             return std::string();
         }},
        {"--help", false, false,
         [](Options& o, std::string_view) {
             o.help = true;
             return std::string();
         }},
        {"--version", false, false,
         [](Options& o, std::string_view) {
             o.version = true;
             return std::string();
         }},
    };
    return flags;
}

}  // namespace

// `args` must not include the program's own name, since the loop starts at index 0 and would
// refuse it as unknown. "--help" and "--version" only set a bit in the options, so a mistake
// elsewhere on the line still gives an error.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine out;
    Options& o = out.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg, value;
        bool hasInlineValue = false;
        // Only arguments starting with "--" are split, and at the first "=", so "--remote=a=b"
        // yields the name "--remote" and the value "a=b".
        if (auto eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasInlineValue = true;
        }
        const Flag* flag = nullptr;
        for (const auto& f : Flags()) {
            // Names must match exactly; shortened forms are not recognised.
            if (f.name == name)
                flag = &f;
        }
        if (flag == nullptr) {
            out.error = "unknown argument \"" + std::string(arg) + "\"";
            return out;
        }
        // An "=" with nothing after it counts as a value too, so "--headless=" is refused here.
        if (!flag->takesValue && hasInlineValue) {
            out.error = std::string(name) + " takes no value";
            return out;
        }
        if (flag->takesValue && !hasInlineValue && !flag->valueOptional) {
            if (i + 1 >= args.size()) {
                out.error = std::string(name) + " needs a value";
                return out;
            }
            // Takes the next argument as it stands, even if it starts with a dash, which is how
            // "--report -" works. Advancing `i` keeps the loop from reading the value again as a
            // flag.
            value = args[++i];
        }
        if (std::string err = flag->apply(o, value); !err.empty()) {
            out.error = err;
            return out;
        }
    }
    // A negative `screenshotAt` or an empty path means not given; time 0 is a valid request. Just
    // the first broken rule in this chain is reported.
    if (o.screenshotAt >= 0 && o.screenshotPath.empty()) {
        out.error = "--screenshot-at needs --screenshot PATH";
    } else if (!o.screenshotPath.empty() && o.screenshotAt < 0) {
        out.error = "--screenshot needs --screenshot-at SECONDS";
    } else if (!o.screenshotPath.empty() && o.headless) {
        out.error = "--screenshot needs a window; drop --headless";
    } else if (!o.replayPath.empty() && o.autoplayLevels > 0) {
        out.error = "--replay plays a recording; drop --autoplay";
    } else if (o.replayAnyway && o.replayPath.empty()) {
        out.error = "--replay-anyway needs --replay FILE";
    } else if (o.watch && o.headless) {
        out.error = "--watch needs a window; drop --headless";
    } else if (!o.frameStatsPath.empty() && o.headless) {
        out.error = "--frame-stats needs a window; drop --headless";
    }
    return out;
}

// The raw string keeps its line breaks and column spacing exactly as typed. The defaults it quotes
// are plain text, so a changed default must be changed here as well.
std::string UsageText() {
    return R"(Usage: magbeads [options]

Plays magbeads in a window, or without one for tests, level design and benchmarks.

  --headless               no window, sound device or GPU; fixed 1/60 s frames, full speed
  --autoplay[=N]           the built-in player plays N levels (default 1), then quits
  --offers decline|accept  what the built-in player does with level-end offers
  --autoplay-skins         the built-in player buys a random skin pack whenever it can
  --autoplay-strategy chase|sweep  chase knows where every bead is (default); sweep sees
                           only the board, compartments and buttons, and sweeps row by row
  --fixed-fps N            step fixed frames of 1/N s (headless default 60)
  --report FILE|-          JSON Lines, one object per finished or abandoned level
  --max-sim-seconds S      abandon a level not won after S simulated seconds (default 300)
  --save PATH              the store file (default $XDG_DATA_HOME/magbeads/save.db)
  --scene PATH             the scene file (default: the shipped assets/scene.json)
  --check-scene            check the scene file and exit (0 sound, 2 with one line per problem)
  --seed N                 seed of the random generator
  --sdk-log FILE|-         JSON Lines, one object per call between the game and the SDKs
  --remote KEY=VALUE       a remote configuration value (repeatable)
  --rv available|none      whether a rewarded video is available
  --rv-outcome watched|closed  whether a video is watched to the end or closed early
  --screen WxH             screen size in pixels (default 1242x2688)
  --screenshot PATH        write a PNG of the window at --screenshot-at S seconds, then quit
  --screenshot-at S        scene time of the screenshot, seconds
  --watch                  reload the scene when its file changes
  --record FILE            record this run's frame times and input, to play it back exactly
  --replay FILE            play a recording back (headless: at full speed; in a window: at its
                           speed, space pauses, right arrow steps, + and - change the speed)
  --replay-anyway          play a recording made with another game version or scene file
  --colour-assist on|off   a symbol per colour on beads, buttons, compartments and tube (saved)
  --gl core|es             ask for an OpenGL 3.3 core (default) or an OpenGL ES 3.0 context
  --frame-stats FILE|-     JSON Lines, one object a second: frame times, CPU and GPU time
  --quality low|medium|high|auto  drawing quality, saved as the setting (default: the saved
                           one, at first auto: measured at start and adapted in play)
  --help, --version        this text, or the version

Exit status: 0 when the run did what was asked (with --autoplay: every level won),
1 when a level was abandoned, 2 for a bad flag, scene file, store file or output file
(or another magbeads playing with the same save), 3 when progress could not be saved.
)";
}

}  // namespace magbeads
