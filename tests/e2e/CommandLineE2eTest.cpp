/*
 * Runs magbeads from a fresh temporary folder per test and judges it by exit status and by the
 * stream its text lands on. Help and version must end with 0 and write to standard output; bad
 * flags and an unusable scene must end with 2 and explain themselves on standard error.
 */
#include <gtest/gtest.h>

#include "e2e/E2eContext.h"

namespace magbeads::e2e {
namespace {

TEST(CommandLineE2eTest, HelpAndVersionPrintToStandardOutputAndSucceed) {
    TempDir dir;
    RunResult help = RunMagbeads({"--help"}, dir.Path());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--autoplay"), std::string::npos);
    RunResult version = RunMagbeads({"--version"}, dir.Path());
    EXPECT_EQ(version.status, 0);
    // With a start position of 0, rfind can match at the very beginning alone, so nothing may come
    // before "magbeads ".
    EXPECT_EQ(version.out.rfind("magbeads ", 0), 0u);
}

TEST(CommandLineE2eTest, BadFlagsExitTwoWithUsageOnStandardError) {
    TempDir dir;
    const std::vector<std::string> cases[] = {
        {"--frobnicate"}, {"--seed", "x"}, {"--autoplay=-3"}, {"--offers"}, {"--screen", "9x9"}};
    for (const auto& args : cases) {
        RunResult r = RunMagbeads(args, dir.Path());
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("Usage"), std::string::npos) << args[0];
        EXPECT_TRUE(r.out.empty()) << args[0];
    }
}

TEST(CommandLineE2eTest, CheckSceneRefusesABrokenSceneNamingTheField) {
    TempDir dir;
    std::string broken = dir.File("broken.json");
    {
        // The inner block closes the stream, so the JSON is on disk before the run reads it.
        std::ofstream f(broken);
        f << R"({"objects": [{"name": "GameManager", "components": [{"class": "GameManager", "numBalls": "many"}]}]})";
    }
    RunResult r = RunMagbeads({"--check-scene", "--scene", broken}, dir.Path());
    EXPECT_EQ(r.status, 2);
    // The message must start from the path given and point into the JSON by index.
    EXPECT_NE(r.err.find(broken + ": /objects/0/components/0/numBalls:"), std::string::npos)
        << r.err;

    RunResult missing =
        RunMagbeads({"--check-scene", "--scene", dir.File("none.json")}, dir.Path());
    EXPECT_EQ(missing.status, 2);
    EXPECT_FALSE(missing.err.empty());
}

TEST(CommandLineE2eTest, TheShippedSceneIsSound) {
    TempDir dir;
    RunResult r = RunMagbeads({"--check-scene"}, dir.Path());
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace magbeads::e2e
