// Recording runs and playing them back through the executable: headless and in a window, against
// the same scene and another one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/E2eContext.h"
#include "platform/store/StoreLock.h"

namespace magbeads::e2e {
namespace {

namespace fs = std::filesystem;

// The report's lines without the wall time, which no two runs share.
std::vector<std::string> Comparable(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);) {
        const auto at = line.find(",\"wallMs\"");
        lines.push_back(line.substr(0, at));
    }
    return lines;
}

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

class ReplayE2e : public ::testing::Test {
protected:
    // Plays two levels headless on a fresh save and records them.
    void SetUp() override {
        RunResult r = RunMagbeads(
            {"--headless", "--autoplay=2", "--seed", "5", "--save", "save.db", "--record",
             "run.mbreplay", "--report", "rec.jsonl", "--sdk-log", "rec-sdk.jsonl"},
            dir_.Path());
        ASSERT_EQ(r.status, 0) << r.err;
    }
    std::string File(const std::string& name) { return dir_.File(name); }

    TempDir dir_;
};

TEST_F(ReplayE2e, AHeadlessReplayWritesTheRecordedReportAndSdkLogAndLeavesTheSaveAlone) {
    const std::string save = Slurp(File("save.db"));
    // Somebody is playing on the save meanwhile: a replay never touches it, so it needs no claim.
    auto held = engine::StoreLock::Acquire(File("save.db"));
    ASSERT_EQ(held.outcome, engine::StoreLock::Outcome::Held) << held.error;
    RunResult r = RunMagbeads({"--headless", "--replay", "run.mbreplay", "--save", "save.db",
                               "--report", "rep.jsonl", "--sdk-log", "rep-sdk.jsonl"},
                              dir_.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("the same 2 report lines"), std::string::npos) << r.err;
    EXPECT_EQ(Comparable(File("rep.jsonl")), Comparable(File("rec.jsonl")));
    EXPECT_EQ(Slurp(File("rep-sdk.jsonl")), Slurp(File("rec-sdk.jsonl")));
    EXPECT_EQ(Slurp(File("save.db")), save) << "a replay starts from the recorded store";
}

TEST_F(ReplayE2e, AnotherSceneIsRefusedUnlessAskedAndThenThePartingIsNamed) {
    // The shipped scene with one level's bead count changed.
    std::string scene = Slurp(std::string(MAGBEADS_ASSETS) + "/scene.json");
    const std::string from = "\"BallCount\": 30";
    const auto at = scene.find(from);
    ASSERT_NE(at, std::string::npos);
    scene.replace(at, from.size(), "\"BallCount\": 24");
    std::ofstream(File("other.json")) << scene;

    RunResult refused = RunMagbeads(
        {"--headless", "--replay", "run.mbreplay", "--scene", "other.json"}, dir_.Path());
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--replay-anyway"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("scene"), std::string::npos) << refused.err;

    RunResult anyway = RunMagbeads(
        {"--headless", "--replay", "run.mbreplay", "--scene", "other.json", "--replay-anyway"},
        dir_.Path());
    EXPECT_EQ(anyway.status, 1) << anyway.err;
    EXPECT_NE(anyway.err.find("parted from the recording at report"), std::string::npos)
        << anyway.err;
}

TEST_F(ReplayE2e, DamagedRecordingsAreRefusedWithExitTwo) {
    std::string bytes = Slurp(File("run.mbreplay"));
    std::ofstream(File("junk.mbreplay"), std::ios::binary) << "MBREPLAY" << std::string(4, '\7');
    bytes[8] = 7;
    std::ofstream(File("future.mbreplay"), std::ios::binary) << bytes;
    for (const char* name : {"junk.mbreplay", "future.mbreplay", "missing.mbreplay"}) {
        RunResult r = RunMagbeads({"--headless", "--replay", name}, dir_.Path());
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    }
}

TEST_F(ReplayE2e, AWindowedRunIsKeptBesideTheSaveAndReplaysHeadlessToTheSameReport) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    // Short runs in a small window: the built-in player gives up after two seconds of play.
    auto windowed = [&](const char* report) {
        return RunMagbeads({"--autoplay=1", "--max-sim-seconds", "2", "--seed", "9", "--screen",
                            "207x448", "--save", "home/save.db", "--report", report},
                           dir_.Path());
    };
    fs::create_directories(File("home"));
    RunResult played = windowed("win.jsonl");
    ASSERT_EQ(played.status, 1) << played.err;
    ASSERT_TRUE(fs::exists(File("home/replays/last.mbreplay")));
    RunResult again = windowed("again.jsonl");
    ASSERT_EQ(again.status, 1) << again.err;
    EXPECT_TRUE(fs::exists(File("home/replays/previous.mbreplay"))) << "the run before is kept";

    RunResult r = RunMagbeads(
        {"--headless", "--replay", "home/replays/previous.mbreplay", "--report", "rep.jsonl"},
        dir_.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Comparable(File("rep.jsonl")), Comparable(File("win.jsonl")));
    EXPECT_EQ(Comparable(File("rep.jsonl")).size(), 1u);
}

// The recordings kept in tests/data/replays: one of the built-in player, one of a person's drags
// and taps in a window. A change that alters play on purpose shows here, and records them again
// with tools/record-replays in the same commit.
TEST(ReplayFixtures, EveryKeptRecordingStillPlaysAsRecorded) {
    TempDir dir;
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(std::string(MAGBEADS_TEST_DATA) + "/replays")) {
        // Edits of the scene file that change no play are no reason to record again.
        RunResult r = RunMagbeads(
            {"--headless", "--replay", entry.path().string(), "--replay-anyway"}, dir.Path());
        EXPECT_EQ(r.status, 0) << entry.path().filename() << ": " << r.err
                               << "\n(a change that alters play on purpose records them again "
                                  "with tools/record-replays)";
        ++kept;
    }
    EXPECT_GE(kept, 2);
}

}  // namespace
}  // namespace magbeads::e2e
