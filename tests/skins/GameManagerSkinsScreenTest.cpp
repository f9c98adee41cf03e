/*
 * Plays the skin screen through its panel and buttons and checks what the player gets to see: the
 * look of the purchase buttons, the badge, the level reload and the beads of the new level. Coins,
 * ownership and SDK settings go in before StartGame. A selection made while the panel is open
 * takes effect on the level when the panel closes, so the tests open, press and close in that
 * order.
 */
#include <gtest/gtest.h>

#include "SkinsTestContext.h"

namespace magbeads::test {
namespace {

// One alpha stands for a button's face and its icon, so an image that differs from the first fails
// the test. The list must not be empty: at(0) throws.
float Opacity(const std::vector<engine::Handle<engine::Image>>& images) {
    float first = images.at(0)->color.a;
    for (const auto& image : images)
        EXPECT_EQ(image->color.a, first);
    return first;
}

struct PurchaseLookCase {
    const char* what;
    int coins;
    bool allWon;  // every random-only pack owned and seen
    bool video;
    float unlockOpacity;
    bool unlockPulses;
    float videoOpacity;
    bool videoPulses;
    bool badge;
};

TEST(GameManagerSkinsScreen, OpeningShowsWhatTheCoinsCanBuyOnThePurchaseButtonsAndTheBadge) {
    // The first unlock costs 300, so 300 and 299 coins lie on either side of the price. The video
    // button pulses only in the row where a video is ready, the unlock is out of reach and a pack
    // is left to win.
    const PurchaseLookCase cases[] = {
        {"affordable unlock", 300, false, true, 1, true, 1, false, true},
        {"too few coins, a video", 299, false, true, 0.6f, false, 1, true, false},
        {"too few coins, no video", 100, false, false, 0.6f, false, 0.6f, false, false},
        {"nothing left to win", 5000, true, true, 0.6f, false, 1, false, false},
    };
    for (const PurchaseLookCase& c : cases) {
        engine::SdkConfig sdk;
        sdk.rewardedVideoAvailable = c.video;
        SkinsTestContext s({PackKind::Random, PackKind::Random}, sdk);
        s.SetCoins(c.coins);
        if (c.allWon) {
            for (int n : {1, 2}) {
                s.ctx.Save(SavedKeys::SkinAcquired(n), 1);
                // Without the seen keys, the owned packs would raise the badge by themselves and
                // hide the rule for the coins.
                s.ctx.Save(SavedKeys::SkinPrevSelected(n), 1);
            }
        }
        s.StartGame();
        s.gm.OnOpenSkinsUiPanel();
        EXPECT_TRUE(s.gm.UIOpen) << c.what;
        EXPECT_TRUE(s.Shown(s.gm.skinsUiPanel)) << c.what;
        EXPECT_EQ(s.gm.skinsUiCoinCountText->text, std::to_string(c.coins)) << c.what;
        EXPECT_EQ(Opacity(s.gm.skinsUiUnlockRandomButtonImages), c.unlockOpacity) << c.what;
        EXPECT_EQ(s.Pulse(s.gm.skinsUiUnlockRandomButton).IsPulsing(), c.unlockPulses) << c.what;
        EXPECT_EQ(Opacity(s.gm.skinsUiWatchRVButtonImages), c.videoOpacity) << c.what;
        EXPECT_EQ(s.Pulse(s.gm.skinsUiWatchRVButton).IsPulsing(), c.videoPulses) << c.what;
        EXPECT_EQ(s.Shown(s.gm.HudAlertImage), c.badge) << c.what;
    }
}

TEST(GameManagerSkinsScreen, AnOwnedPackNeverSelectedRaisesTheBadgeUntilItIsSelectedOnce) {
    SkinsTestContext s({PackKind::Random});
    s.ctx.Save(SavedKeys::SkinAcquired(1), 1);
    s.StartGame();
    EXPECT_TRUE(s.Button(1).showingAlert);
    EXPECT_TRUE(s.Shown(s.gm.HudAlertImage));  // no coins, yet the badge is up

    s.Button(1).OnButtonPressed();
    s.Button(0).OnButtonPressed();
    EXPECT_EQ(s.State(1), ButtonState::Aquired);
    EXPECT_FALSE(s.Button(1).showingAlert);
    EXPECT_FALSE(s.Shown(s.Button(1).AlertImage));
    EXPECT_FALSE(s.Shown(s.gm.HudAlertImage));
}

TEST(GameManagerSkinsScreen, ClosingReloadsTheLevelOnlyAfterASelectionAndOnlyOnce) {
    SkinsTestContext s({PackKind::Random});
    s.ctx.Save(SavedKeys::SkinAcquired(1), 1);
    s.StartGame();
    // Start-up has already loaded a level, so the checks compare against this count.
    const int loads = s.gm.levelLoadCount;
    s.gm.OnOpenSkinsUiPanel();
    s.gm.OnCloseSkinsUiPanel();
    EXPECT_EQ(s.gm.levelLoadCount, loads);
    EXPECT_FALSE(s.gm.UIOpen);
    EXPECT_FALSE(s.Shown(s.gm.skinsUiPanel));

    s.gm.OnOpenSkinsUiPanel();
    s.Button(1).OnButtonPressed();
    // Going back to the default still leaves a reload pending: the selection itself counts, not a
    // changed result, and two selections give one load.
    s.Button(0).OnButtonPressed();
    s.gm.OnCloseSkinsUiPanel();
    EXPECT_EQ(s.gm.levelLoadCount, loads + 1);
    EXPECT_FALSE(s.Shown(s.gm.TapToStartText));
    s.gm.OnOpenSkinsUiPanel();
    s.gm.OnCloseSkinsUiPanel();
    EXPECT_EQ(s.gm.levelLoadCount, loads + 1);
}

TEST(GameManagerSkinsScreen, TheSelectedPacksSkinObjectsAreTheBeadsOfTheNextLevels) {
    SkinsTestContext s({PackKind::Random, PackKind::Random});
    s.ctx.Save(SavedKeys::SkinAcquired(2), 1);
    s.StartGame();
    s.gm.OnOpenSkinsUiPanel();
    s.Button(2).GetObject().GetComponent<engine::Button>()->Click();
    s.gm.OnCloseSkinsUiPanel();
    for (int level = 0; level < 2; ++level) {
        s.ctx.Frames(2);
        EXPECT_EQ(s.gm.skinMode, SkinMode::Skin);
        EXPECT_EQ(s.gm.currentSkinPackIndex, 2);
        // With no beads the loop below would pass without checking anything.
        ASSERT_FALSE(s.gm.balls.empty());
        for (const auto& ball : s.gm.balls) {
            EXPECT_TRUE(ball->isSkinObject);
            // Pack 2 is built from skin objects 2 * 2 - 1 = 3 and 2 * 2 = 4, so no other object
            // may turn up.
            EXPECT_TRUE(ball->skinObject == SkinObject::Coconut ||
                        ball->skinObject == SkinObject::Orange);
        }
        s.gm.Reset();
        s.gm.LoadLevel();
    }
}

}  // namespace
}  // namespace magbeads::test
