/*
 * Installs the build tree with cmake into a temporary prefix, then inspects the files there and
 * runs the installed game. SetUp repeats the install for each test in its own directory, so the
 * test that overwrites the installed scene cannot disturb the others. The tests that run the game
 * are skipped when ShippedScene returns an empty string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AppProcess.h"

namespace magbeads::app {
namespace {

namespace fs = std::filesystem;

// The build tree installed into a fresh prefix, as a packager would.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shell looks cmake up because "command -v" is a shell builtin; it exits with a
        // non-zero status when nothing is found. A skip raised in SetUp also keeps the test body
        // from running.
        if (RunProgram("/bin/sh", {"-c", "command -v cmake"}, dir.Path()).status != 0)
            GTEST_SKIP() << "cmake is not on the PATH";
        // The build tree is taken to be the directory that holds the game program, so the program
        // has to sit at its top level.
        std::string build = fs::path(Magbeads()).parent_path().string();
        RunResult install =
            RunProgram("cmake", {"--install", build, "--prefix", prefix.string()}, dir.Path());
        ASSERT_EQ(install.status, 0) << install.out << install.err;
    }

    // Members are initialised in the order they are declared: prefix needs dir, and game and data
    // need prefix. Reordering them would read a member before it is built.
    TempDir dir;
    fs::path prefix = fs::path(dir.Path()) / "usr";
    fs::path game = prefix / "games/magbeads";
    fs::path data = prefix / "share/games/magbeads";
};

TEST_F(InstallTest, TheGameGoesWhereDebianPutsGames) {
    EXPECT_TRUE(fs::is_regular_file(game));
    EXPECT_NE(fs::status(game).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications/magbeads.desktop"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/magbeads.svg"));
    // Compares top-level names only: an asset directory counts as installed once it exists,
    // whatever it holds.
    for (const auto& entry : fs::directory_iterator(MAGBEADS_ASSETS)) {
        EXPECT_TRUE(fs::exists(data / entry.path().filename())) << entry.path();
    }

    std::ifstream desktop(prefix / "share/applications/magbeads.desktop");
    std::string text((std::istreambuf_iterator<char>(desktop)), {});
    // The newlines around an entry make it match a whole line. Categories has none at its end, so
    // more categories may follow Game.
    for (const char* line : {"[Desktop Entry]", "\nType=Application\n", "\nExec=magbeads\n",
                             "\nIcon=magbeads\n", "\nCategories=Game;"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

TEST_F(InstallTest, TheInstalledGameChecksTheSceneInstalledBesideIt) {
    std::string why;
    if (ShippedScene(dir.Path(), why).empty())
        GTEST_SKIP() << why;
    RunResult sound = RunProgram(game.string(), {"--check-scene"}, dir.Path());
    EXPECT_EQ(sound.status, 0) << sound.err;

    // A broken installed scene is the one it reads, not the source tree's.
    std::string installed = (data / "scene.json").string();
    {
        // The inner block closes the stream, which flushes the text to disk before the game is
        // started to read it.
        std::ofstream f(installed, std::ios::trunc);
        f << R"({"objects": [{"name": "GameManager", "components": [{"class": "GameManager", "numBalls": "many"}]}]})";
    }
    RunResult broken = RunProgram(game.string(), {"--check-scene"}, dir.Path());
    EXPECT_EQ(broken.status, 2);
    // The message opens with the path of the file that was read, which proves it was the installed
    // one, followed by the place of the bad value: the first object's first component.
    EXPECT_NE(broken.err.find(installed + ": /objects/0/components/0/numBalls:"), std::string::npos)
        << broken.err;
}

TEST_F(InstallTest, TheInstalledGamePlaysALevelWithoutAWindow) {
    std::string why;
    if (ShippedScene(dir.Path(), why).empty())
        GTEST_SKIP() << why;
    RunResult run = RunProgram(game.string(),
                               {"--headless", "--autoplay", "--save", dir.File("save.db"),
                                "--report", dir.File("r.jsonl")},
                               dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream report(dir.File("r.jsonl"));
    std::string line;
    ASSERT_TRUE(std::getline(report, line));
    EXPECT_NE(line.find("\"won\":true"), std::string::npos) << line;
}

}  // namespace
}  // namespace magbeads::app
