#include "app/SceneWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameApp.h"
#include "e2e/E2eContext.h"

namespace magbeads {
namespace {

// The game plays only a whole scene: the shipped one, and the same with one more object.
std::string ShippedScene() {
    std::ifstream in(MAGBEADS_ASSETS "/scene.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
const std::string kSound = ShippedScene();
const std::string kSoundToo = [] {
    auto scene = nlohmann::json::parse(kSound);
    scene["objects"].push_back({{"name", "OneMoreObject"}});
    return scene.dump();
}();
constexpr const char* kBroken =
    R"({"objects": [{"name": "GameManager", "components": [{"class": "GameManager", "numBalls": "many"}]}]})";

// A scene file the test edits, each edit a second later than the last so that any file system's
// clock sees it.
class SceneWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllComponents();
        Write(kSound);
    }
    void Write(const std::string& text) {
        {
            std::ofstream f(path);
            f << text;
        }
        stamp += std::chrono::seconds(1);
        std::filesystem::last_write_time(path, stamp);
    }
    // Polls a second after the last poll, so the interval never holds a look back.
    SceneChange Poll() {
        now += 1.0;
        return watcher->Poll(now, err);
    }

    // Order matters: path is built from dir, so dir has to be declared first.
    e2e::TempDir dir;
    std::string path = dir.File("scene.json");
    std::filesystem::file_time_type stamp = std::filesystem::file_time_type::clock::now();
    std::ostringstream err;
    double now = 100.0;
    std::unique_ptr<SceneWatcher> watcher;
};

TEST_F(SceneWatcherTest, AnEditThatFailsItsChecksIsRefusedOnceWithItsProblemsAndAFixIsLoaded) {
    watcher = std::make_unique<SceneWatcher>(path);
    EXPECT_EQ(Poll(), SceneChange::None) << "the file as it was at the start is the running one";

    Write(kBroken);
    EXPECT_EQ(Poll(), SceneChange::Refused);
    EXPECT_NE(err.str().find(path + ": /objects/0/components/0/numBalls: "), std::string::npos)
        << err.str();
    EXPECT_EQ(Poll(), SceneChange::None) << "a refused file is not checked again until it changes";

    err.str("");
    Write(kSoundToo);
    EXPECT_EQ(Poll(), SceneChange::Sound);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(Poll(), SceneChange::None);

    Write(kSound);  // back to the same text, a later time
    EXPECT_EQ(Poll(), SceneChange::Sound);
}

TEST_F(SceneWatcherTest, AFileThatGoesMissingIsRefusedAndIsLoadedWhenItComesBack) {
    watcher = std::make_unique<SceneWatcher>(path);
    std::filesystem::remove(path);
    EXPECT_EQ(Poll(), SceneChange::Refused);
    EXPECT_NE(err.str().find(path + ": "), std::string::npos) << err.str();
    EXPECT_EQ(Poll(), SceneChange::None);

    Write(kSoundToo);
    EXPECT_EQ(Poll(), SceneChange::Sound);
}

TEST_F(SceneWatcherTest, TheFileIsLookedAtOnlyOncePerInterval) {
    watcher = std::make_unique<SceneWatcher>(path, 0.5);
    EXPECT_EQ(watcher->Poll(10.0, err), SceneChange::None);
    Write(kSoundToo);
    // 0.2 after the first look is inside the 0.5 interval. This early call must not restart the
    // interval, or 10.5 would be too soon as well.
    EXPECT_EQ(watcher->Poll(10.2, err), SceneChange::None) << "too soon to look";
    EXPECT_EQ(watcher->Poll(10.5, err), SceneChange::Sound);
}

}  // namespace
}  // namespace magbeads
