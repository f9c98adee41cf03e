// The first level's hand in the shipped game, on a store of its own.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "app/AutoPlayer.h"
#include "app/GameApp.h"
#include "board/BallController.h"
#include "board/MagTubeController.h"
#include "data/SavedKeys.h"
#include "e2e/E2eContext.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"

namespace magbeads {
namespace {

// The shipped game, headless, on a store of its own.
struct ShippedGame {
    // A failed create leaves `app` null with the reason in `err`, and no player is built, so a
    // test must check `app` before calling the other methods.
    explicit ShippedGame(const std::string& save) {
        Options o;
        o.headless = true;
        o.autoplayLevels = 1;
        o.savePath = save;
        app = GameApp::Create(o, err);
        if (app)
            player = std::make_unique<AutoPlayer>(app->Scene(), OfferChoice::Decline);
    }
    // A missing object counts as hidden, so a false result means something only once the hand has
    // been seen at this path.
    [[nodiscard]] bool HandShown() const {
        const engine::Object* hand = app->Scene().FindPath("/Canvas/Tutorial/Hand");
        return hand != nullptr && hand->ActiveInHierarchy();
    }
    // Plays frames (the built-in player at the pointer once `play` is set) until `done`.
    bool RunUntil(const std::function<bool(GameManager&)>& done, bool play, int frames) {
        // Frames without a manager still use up the budget. At 1/60 s a frame, 600 frames are 10
        // simulated seconds.
        for (int i = 0; i < frames; ++i) {
            GameManager* gm = app->Manager();
            if (gm != nullptr && play)
                player->Act(*gm);
            app->Frame(1.0f / 60.0f);
            if (gm != nullptr && done(*gm))
                return true;
        }
        return false;
    }
    std::ostringstream err;
    std::unique_ptr<GameApp> app;
    // Declared after `app` so that it is destroyed first, as it is built on that app's scene.
    std::unique_ptr<AutoPlayer> player;
};

// A bead counts as captured once its object's direct parent is the tube's object; without a tube
// the answer is false.
bool TubeHoldsABead(const GameManager& gm) {
    const MagTubeController* tube = gm.magTube.Get();
    for (const auto& h : gm.balls) {
        if (tube != nullptr && h && h->GetObject().Parent() == &tube->GetObject())
            return true;
    }
    return false;
}

TEST(TutorialHandE2eTest, ShowsOnANewSaveGoesAtTheFirstCaptureAndNeverComesBack) {
    e2e::TempDir dir;
    const std::string save = dir.File("save.db");
    {
        // The inner scope destroys this game before the second one opens the same save.
        ShippedGame game(save);
        ASSERT_NE(game.app, nullptr) << game.err.str();
        ASSERT_TRUE(game.RunUntil([&](GameManager&) { return game.HandShown(); }, false, 600))
            << "the first level of a new save shows the hand";
        ASSERT_TRUE(game.RunUntil(TubeHoldsABead, true, 60 * 60));
        // The predicate is never true, so this just plays two more frames after the capture.
        game.RunUntil([](GameManager&) { return false; }, true, 2);
        EXPECT_FALSE(game.HandShown()) << "gone at the first capture";
        EXPECT_EQ(game.app->Manager()->ReadSaved(SavedKeys::TutorialHandDone), 1);
        EXPECT_FALSE(game.RunUntil([&](GameManager&) { return game.HandShown(); }, true, 600));
    }
    ShippedGame again(save);
    ASSERT_NE(again.app, nullptr) << again.err.str();
    // Same wait as the first check, without the player, so only the save differs.
    EXPECT_FALSE(again.RunUntil([&](GameManager&) { return again.HandShown(); }, false, 600))
        << "remembered by the store";
}

}  // namespace
}  // namespace magbeads
