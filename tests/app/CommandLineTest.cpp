/*
 * Passes argument lists to ParseCommandLine and inspects the two parts of its result, the options
 * and an error text. An empty error means success, so the accepting tests assert that before they
 * look at any option. The refusing test looks only at the error text.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace magbeads {
namespace {

// One list mixes `--flag=value` with `--flag value`, so a value taken from the wrong argument
// would upset the flags after it.
TEST(CommandLineTest, ReadsEveryFlagInBothSpellings) {
    auto p = ParseCommandLine({"--headless",
                               "--autoplay=3",
                               "--offers",
                               "accept",
                               "--report=-",
                               "--max-sim-seconds",
                               "12.5",
                               "--save",
                               "/tmp/s.db",
                               "--scene",
                               "x.json",
                               "--seed",
                               "42",
                               "--sdk-log",
                               "log.jsonl",
                               "--remote",
                               "Levels=2",
                               "--remote=Other=a=b",
                               "--rv",
                               "none",
                               "--rv-outcome",
                               "closed",
                               "--screen",
                               "621x1344",
                               "--colour-assist=on"});
    ASSERT_EQ(p.error, "");
    const Options& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.autoplayLevels, 3);
    EXPECT_EQ(o.offers, OfferChoice::Accept);
    EXPECT_EQ(o.reportPath, "-");
    EXPECT_DOUBLE_EQ(o.maxSimSeconds, 12.5);
    EXPECT_EQ(o.savePath, "/tmp/s.db");
    EXPECT_EQ(o.scenePath, "x.json");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.remote.at("Levels"), "2");
    // Only the first `=` after the flag's own splits key from value: `--remote=Other=a=b` gives
    // the key `Other` and the value `a=b`. Repeated `--remote` flags add up, so `Levels` is still
    // there.
    EXPECT_EQ(o.remote.at("Other"), "a=b");
    EXPECT_FALSE(o.rewardedVideoAvailable);
    EXPECT_FALSE(o.rewardedVideoWatched);
    EXPECT_EQ(o.screenWidth, 621);
    EXPECT_EQ(o.screenHeight, 1344);
    EXPECT_EQ(o.colourAssist, true);
}

TEST(CommandLineTest, ReadsTheDrawingFlagsOfAWindowedRun) {
    auto p = ParseCommandLine({"--quality", "low", "--frame-stats=fs.jsonl"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.quality, "low");
    EXPECT_EQ(p.options.frameStatsPath, "fs.jsonl");
}

// The count is optional here, unlike the value of `--seed`, which is refused when missing. A count
// can therefore only be told from a following flag by looking at that argument.
TEST(CommandLineTest, AutoplayWithoutACountPlaysOneLevel) {
    auto p = ParseCommandLine({"--autoplay", "--headless"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.autoplayLevels, 1);
    EXPECT_TRUE(p.options.headless) << "the next flag is not taken as the count";
}

TEST(CommandLineTest, RefusesBadFlagsAndValuesWithAMessageNamingThem) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Several rows are well formed but out of range: `0x100` has the width-by-height shape but a
    // zero width, `--autoplay=0` is a number but not a usable count, and `nan` is something
    // standard number parsers accept, so it needs a refusal of its own. The rows expecting
    // `window` or `--screenshot-at` hold flags that are refused for their combination, not their
    // spelling.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--autoplay=0"}, "--autoplay"},
        {{"--autoplay=x"}, "--autoplay"},
        {{"--offers", "maybe"}, "--offers"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed"}, "needs a value"},
        {{"--screen", "100"}, "--screen"},
        {{"--screen", "0x100"}, "--screen"},
        {{"--max-sim-seconds", "nan"}, "--max-sim-seconds"},
        {{"--rv", "maybe"}, "--rv"},
        {{"--colour-assist", "yes"}, "--colour-assist"},
        {{"--remote", "=x"}, "--remote"},
        {{"--headless=1"}, "takes no value"},
        {{"--screenshot", "a.png"}, "--screenshot-at"},
        {{"--headless", "--screenshot", "a.png", "--screenshot-at", "1"}, "window"},
        {{"--quality", "ultra"}, "--quality"},
        {{"--headless", "--frame-stats", "-"}, "window"},
    };
    for (const auto& c : cases) {
        auto p = ParseCommandLine(c.args);
        // A list that is wrongly accepted fails here too, since its empty error contains none of
        // the expected words.
        EXPECT_NE(p.error.find(c.mentions), std::string::npos)
            << c.args[0] << ": got \"" << p.error << "\"";
    }
}

}  // namespace
}  // namespace magbeads
