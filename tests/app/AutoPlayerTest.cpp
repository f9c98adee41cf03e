#include "app/AutoPlayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "app/GameApp.h"
#include "board/MagTubeController.h"
#include "e2e/E2eContext.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiInput.h"

namespace magbeads {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMostFrames = 60 * 120;

// The shipped game, headless, with the built-in player at the input and a look at every frame's
// pointer as the game saw it.
class AutoPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        Options o;
        o.headless = true;
        o.autoplayLevels = 1;
        o.savePath = dir.File("save.db");
        o.seed = 3;
        app = GameApp::Create(o, err);
        ASSERT_NE(app, nullptr) << err.str();
        player = std::make_unique<AutoPlayer>(app->Scene(), OfferChoice::Decline);
    }

    // Plays until the first level is complete; `each` runs after every frame.
    bool PlayFirstLevel(const std::function<void(GameManager&)>& each) {
        for (int frame = 0; frame < kMostFrames; ++frame) {
            GameManager* gm = app->Manager();
            if (gm != nullptr)
                player->Act(*gm);
            app->Frame(kFrame);
            if (gm == nullptr)
                continue;
            each(*gm);
            if (gm->levelComplete)
                return true;
        }
        return false;
    }

    e2e::TempDir dir;
    std::ostringstream err;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<AutoPlayer> player;
};

TEST_F(AutoPlayerTest, PressesWithThePointerAtRestAndEveryColourTapTakes) {
    const engine::Input& input = app->Scene().input;
    engine::Vec2 last{-1, -1};
    int taps = 0, kindChanges = 0, lastKind = -1;
    bool won = PlayFirstLevel([&](GameManager& gm) {
        // A press never shares its frame with a release (the tap would be lost), and comes
        // where the pointer already was (the tube would jump).
        EXPECT_FALSE(input.GetMouseButtonDown() && input.GetMouseButtonUp());
        if (input.GetMouseButtonDown() && last.x >= 0) {
            EXPECT_EQ(input.MousePosition().x, last.x);
            EXPECT_EQ(input.MousePosition().y, last.y);
        }
        last = input.MousePosition();
        const MagTubeController* tube = gm.magTube.Get();
        if (tube == nullptr || !gm.userTapped)
            return;
        int kind = static_cast<int>(tube->ballColor);
        kindChanges += lastKind >= 0 && kind != lastKind ? 1 : 0;
        lastKind = kind;
        if (input.GetMouseButtonDown() &&
            engine::UiInput::HitTest(app->Scene(), input.MousePosition()) != nullptr) {
            ++taps;
        }
    });
    EXPECT_TRUE(won);
    // The first level has two colours: the tube is switched at least once, and by every press
    // on a button.
    EXPECT_GE(kindChanges, 1);
    EXPECT_EQ(taps, kindChanges);
}

TEST_F(AutoPlayerTest, APanelOpenedOverTheBoardIsClosedAndTheLevelIsStillWon) {
    bool opened = false, closedAgain = false;
    bool won = PlayFirstLevel([&](GameManager& gm) {
        if (!opened && gm.userTapped && gm.totalBallsHome > 0) {
            gm.OnOpenSkinsUiPanel();
            opened = gm.UIOpen;
        }
        closedAgain = closedAgain || (opened && !gm.UIOpen);
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(closedAgain);
    EXPECT_TRUE(won);
}

}  // namespace
}  // namespace magbeads
