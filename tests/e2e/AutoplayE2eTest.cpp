/*
 * Runs the whole game as a command in headless mode, lets its built-in player play some levels and
 * checks what comes out. Level reports arrive as JSON lines on the output, the calls to the SDK as
 * JSON lines in a log file, and saved progress in a store read back with a separate tool. Each run
 * gets its own store in a temporary directory, since progress left by an earlier run would change
 * the level the next one starts at.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/E2eContext.h"

namespace magbeads::e2e {
namespace {

using Json = nlohmann::json;

// A line that is not JSON makes the parser throw, so stray text among the reports fails the test.
std::vector<Json> JsonLines(const std::string& text) {
    std::vector<Json> out;
    for (const auto& line : Lines(text))
        out.push_back(Json::parse(line));
    return out;
}

std::string Slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The store's value of a key, read with the sqlite3 tool.
std::string StoreValue(const std::string& db, const std::string& key) {
    std::string cmd = "sqlite3 '" + db + "' \"SELECT value FROM store WHERE key='" + key + "'\"";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[64];
        while (fgets(buf, sizeof buf, p) != nullptr)
            out += buf;
        pclose(p);
    }
    // Drops the line end printed after the value, so that it compares equal to a plain number such
    // as 3.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

TEST(AutoplayE2eTest, TheBuiltInPlayerWinsThreeLevelsFromAFreshStore) {
    TempDir dir;
    std::string db = dir.File("save.db"), log = dir.File("sdk.jsonl");
    RunResult r = RunMagbeads({"--headless", "--autoplay=3", "--save", db, "--report", "-",
                               "--sdk-log", log, "--seed", "7"},
                              dir.Path());
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    auto reports = JsonLines(r.out);
    ASSERT_EQ(reports.size(), 3u) << r.out;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reports[i]["L"], i + 1);
        EXPECT_EQ(reports[i]["won"], true);
        EXPECT_GT(reports[i]["beads"].get<int>(), 0);
        for (const char* key : {"currentLevelIndex", "altAbTestLevelIndex", "gameIterationCount",
                                "bonus", "skinMode", "skinId", "simSeconds", "frames", "wallMs"}) {
            EXPECT_TRUE(reports[i].contains(key)) << key;
        }
    }
    // Levels count from 0 in the store: after winning 0, 1 and 2 the next is 3.
    EXPECT_EQ(StoreValue(db, "CurrentLevel"), "3");

    // The SDK log: subscriptions and start-up first, then for each level started before completed.
    auto calls = JsonLines(Slurp(log));
    std::vector<std::string> names;
    for (const auto& c : calls)
        names.push_back(c["call"].get<std::string>());
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(names[0], "Subscribe");
    EXPECT_EQ(names[1], "Subscribe");
    EXPECT_EQ(names[2], "Subscribe");
    EXPECT_EQ(names[3], "Initialize");
    EXPECT_EQ(names[4], "Ready");
    EXPECT_EQ(names[5], "RemoteConfig");
    EXPECT_EQ(calls[5]["key"], "Levels");
    // Walks the log with two variables: a start must name the expected level, and the first
    // completion after it moves on to the next. Repeated starts of one level are accepted, and
    // completions without a start are skipped. Three rounds take expectLevel from 1 to 4.
    int expectLevel = 1;
    bool started = false;
    for (const auto& c : calls) {
        if (c["call"] == "LevelStarted") {
            EXPECT_EQ(c["level"], expectLevel);
            started = true;
        } else if (c["call"] == "LevelCompleted" && started) {
            EXPECT_EQ(c["level"], expectLevel);
            ++expectLevel;
            started = false;
        }
        EXPECT_TRUE(c.contains("t") && c.contains("sdk")) << c.dump();
    }
    EXPECT_EQ(expectLevel, 4) << "three levels started and completed in turn";
}

TEST(AutoplayE2eTest, TheBuiltInPlayerWinsTheFirstTwoLevelsOnOtherScreenShapes) {
    // A tall phone moves the colour buttons up and a tablet shrinks them; the finger's travel
    // maps to the tube by other ratios. The player finds the buttons and steers the same.
    TempDir dir;
    // Each screen has a store of its own, named after it; with a shared one the second run would
    // begin at index 2 instead of 0.
    for (const char* screen : {"1080x2340", "1536x2048"}) {
        RunResult r =
            RunMagbeads({"--headless", "--autoplay=2", "--save", dir.File(std::string(screen)),
                         "--report", "-", "--seed", "5", "--screen", screen, "--offers", "accept"},
                        dir.Path());
        ASSERT_EQ(r.status, 0) << screen << r.err << r.out;
        auto reports = JsonLines(r.out);
        ASSERT_EQ(reports.size(), 2u) << screen << r.out;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(reports[i]["currentLevelIndex"], i) << screen;
            EXPECT_EQ(reports[i]["won"], true) << screen;
        }
    }
}

TEST(AutoplayE2eTest, TheSameSeedRepeatsTheSameRun) {
    TempDir dir;
    auto run = [&](const std::string& tag) {
        std::string db = dir.File(tag + ".db"), log = dir.File(tag + ".jsonl");
        RunResult r = RunMagbeads({"--headless", "--autoplay=2", "--save", db, "--report", "-",
                                   "--sdk-log", log, "--seed", "11"},
                                  dir.Path());
        // Not an ASSERT, because that returns without a value and this lambda must return one.
        EXPECT_EQ(r.status, 0) << r.err;
        auto reports = JsonLines(r.out);
        // Real elapsed time is the one field expected to differ between equal runs.
        for (auto& j : reports)
            j.erase("wallMs");
        return std::make_pair(Json(reports).dump(), Slurp(log));
    };
    auto first = run("a");
    auto second = run("b");
    EXPECT_EQ(first.first, second.first);
    // The logs are compared as text, so their order and their t values must repeat too.
    EXPECT_EQ(first.second, second.second);
}

// The shipped scene with one more alternative: variant 1 plays level index 1 in place of index 0.
std::string SceneWithAlternativeForFirstLevel(const TempDir& dir) {
    Json scene = Json::parse(Slurp(std::string(MAGBEADS_ASSETS) + "/scene.json"));
    bool added = false;
    // Only top-level objects are searched; if GameManager sat deeper, nothing would be added and
    // the check after the loop would fail.
    for (auto& o : scene["objects"]) {
        if (!o.contains("components"))
            continue;
        for (auto& c : o["components"]) {
            if (c["class"] != "GameManager")
                continue;
            c["AbTestAltLevels"].push_back(
                {{"LevelIndex", 0}, {"AbVariant", 1}, {"AltLevelIndex", 1}});
            added = true;
        }
    }
    EXPECT_TRUE(added) << "the shipped scene has a GameManager at the top level";
    std::string path = dir.File("scene.json");
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path) << scene.dump();
    return path;
}

TEST(AutoplayE2eTest, ARemoteVariantPlaysItsAlternativeLevel) {
    TempDir dir;
    std::string scene = SceneWithAlternativeForFirstLevel(dir);
    for (const char* variant : {"Levels=1", "Levels=2"}) {
        RunResult r = RunMagbeads({"--headless", "--autoplay=1", "--save", dir.File(variant),
                                   "--report", "-", "--scene", scene, "--remote", variant},
                                  dir.Path());
        auto reports = JsonLines(r.out);
        ASSERT_EQ(reports.size(), 1u) << r.err;
        EXPECT_EQ(reports[0]["currentLevelIndex"], 0);
        // The added entry names variant 1 only, so that run reports alternative level 1, while
        // variant 2 finds no match and reports -1. The level index stays 0 in both.
        int expected = std::string(variant) == "Levels=1" ? 1 : -1;
        EXPECT_EQ(reports[0]["altAbTestLevelIndex"], expected) << variant;
    }
}

TEST(AutoplayE2eTest, ALevelNotWonInTimeIsAbandonedWithExitOne) {
    TempDir dir;
    RunResult r = RunMagbeads({"--headless", "--autoplay=1", "--save", dir.File("s.db"), "--report",
                               "-", "--max-sim-seconds", "1"},
                              dir.Path());
    EXPECT_EQ(r.status, 1) << r.err;
    // The abandoned level still produces its report; one simulated second is too short to win it.
    auto reports = JsonLines(r.out);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["won"], false);
}

}  // namespace
}  // namespace magbeads::e2e
