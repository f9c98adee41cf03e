/*
 * Feeds made-up frame samples to FrameStats, which writes JSON lines to a stream, and parses the
 * text back to check the figures. Samples are in seconds while the report is in milliseconds.
 * Finish must come before the output is read, because it writes the unfinished second and the line
 * for the whole run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/FrameStats.h"

namespace magbeads {
namespace {

// Parsing throws on a line that is not valid JSON, so a malformed line fails the calling test.
std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

FrameSample Wall(double seconds) {
    FrameSample f;
    f.wall = seconds;
    return f;
}

TEST(FrameStatsTest, WritesALineASecondAndOneOverTheWholeRun) {
    std::ostringstream out;
    FrameStats stats(out);
    stats.Add(Wall(0.3), "medium", 1);  // the start-up frame: not a frame time
    for (int i = 0; i < 150; ++i) {
        // Frames 49, 99 and 149 are the slow ones. The first second closes at frame 96, after 96 ×
        // 10 + 40 = 1000 ms; the other 53 frames add up to 590 ms and never fill a second.
        FrameSample f = Wall(i % 50 == 49 ? 0.04 : 0.01);
        f.simulation = 0.001;
        f.game = 0.002;
        f.draw = 0.003;
        if (i >= 100)
            f.gpu = 0.005;
        stats.Add(f, i < 100 ? "medium" : "low", 0.75f);
    }
    stats.Finish();
    ASSERT_TRUE(stats.Ok());
    auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 3u) << out.str();

    const nlohmann::json& first = lines[0];
    EXPECT_EQ(first["frames"], 97);  // 96 of 10 ms and one of 40 ms make the first second
    EXPECT_DOUBLE_EQ(first["frameMs"]["p50"], 10.0);
    EXPECT_DOUBLE_EQ(first["frameMs"]["max"], 40.0);
    EXPECT_DOUBLE_EQ(first["simulationMs"], 1.0);
    EXPECT_DOUBLE_EQ(first["gameMs"], 2.0);
    EXPECT_DOUBLE_EQ(first["drawMs"], 3.0);
    EXPECT_TRUE(first["gpuMs"].is_null()) << "no timer query came back";
    EXPECT_EQ(first["quality"], "medium");
    EXPECT_DOUBLE_EQ(first["renderScale"], 0.75);
    EXPECT_TRUE(first.contains("firstFrameMs"));
    EXPECT_GE(first["firstFrameMs"].get<double>(), 0.0);

    EXPECT_EQ(lines[1]["frames"], 53) << "the last part of a second is written at the end";
    // Frames 97 to 99 carry no GPU time, yet the mean is the full 5 ms: frames without a reading
    // are left out, not counted as zero.
    EXPECT_DOUBLE_EQ(lines[1]["gpuMs"], 5.0);
    EXPECT_EQ(lines[1]["quality"], "low");
    EXPECT_FALSE(lines[1].contains("firstFrameMs"));

    const nlohmann::json& run = lines[2];
    EXPECT_EQ(run["run"], true);
    EXPECT_EQ(run["frames"], 150);
    // Three slow frames in 150 are 2 %, so the 99th percentile falls among them and the 95th does
    // not.
    EXPECT_DOUBLE_EQ(run["frameMs"]["p99"], 40.0);
    EXPECT_DOUBLE_EQ(run["frameMs"]["p95"], 10.0);
}

TEST(FrameStatsTest, AFailedWriteIsReported) {
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    FrameStats stats(out);
    stats.Add(Wall(0.3), "low", 1);
    // This frame alone is longer than a second.
    stats.Add(Wall(1.5), "low", 1);
    stats.Finish();
    EXPECT_FALSE(stats.Ok());
}

}  // namespace
}  // namespace magbeads
