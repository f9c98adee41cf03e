/*
 * Drives a GameManager past the end of a level and checks which offers and buttons appear, when
 * they move, and which level loads next. Saved values are written before StartPlaying, Complete
 * then ends the level, and RunFor or Frames advances the clock so that animations and delayed
 * steps can be read part-way. Because the elapsed times add up within a test, changing one RunFor
 * shifts the checks after it. The saved position selects the path: 9 leads to the bonus offer,
 * while 3 goes to the ten-times offer or the next button.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LevelEndTestContext.h"

namespace magbeads::test {
namespace {

using Strings = std::vector<std::string>;

TEST(GameManagerNextLevel, SlidesInTheTenTimesOfferWithItsDeclineText) {
    // The button shows ten times what the level paid, so a payout of 23 reads 230 and one of 25
    // reads 250. The rating request belongs to the regular level only, although both cases list
    // level 1 as one to rate.
    struct Case {
        const char* name;
        bool bonusLevel;
        const char* coins;
        const char* decline;
        int ratingRequests;
    };
    const Case cases[] = {
        {"after a regular level that paid 23", false, "230", "Tap to Continue", 1},
        {"after a bonus level", true, "250", "Skip Bonus Reward", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEndTestContext ctx;
        GameManager& gm = *ctx.gm;
        gm.LevelRewardVariation = {3};
        gm.RateOnCompletionOfTheseLevels = {1};
        ctx.Save(SavedKeys::PlayBonusLevel, c.bonusLevel ? 1 : 0);
        ctx.StartPlaying();

        ctx.Complete();
        EXPECT_EQ(gm.BonusLevel10xButtonCoinCount->text, c.coins);
        EXPECT_EQ(gm.SkipBonusLevelRewardText->text, c.decline);
        EXPECT_EQ(gm.BonusLevel10xButton->anchoredPosition.y, -200);
        EXPECT_TRUE(LevelEndTestContext::Pulsing(gm.BonusLevel10xButton.Get()));
        EXPECT_FALSE(LevelEndTestContext::Shown(gm.GoToNextButton.Get()));
        // The checks follow one timeline measured from Complete: at 0.7 s the decline text is
        // still invisible, at 0.8 s the button has reached 400, at 1.1 s the text is part-way
        // through its fade, and at 1.8 s it rests at 0.9.
        ctx.RunFor(0.7);
        EXPECT_EQ(gm.SkipBonusLevelRewardText->color.a, 0);
        ctx.RunFor(0.1);
        EXPECT_FLOAT_EQ(gm.BonusLevel10xButton->anchoredPosition.y, 400);
        ctx.RunFor(0.3);
        EXPECT_GT(gm.SkipBonusLevelRewardText->color.a, 0);
        EXPECT_LT(gm.SkipBonusLevelRewardText->color.a, 0.9f);
        ctx.RunFor(0.7);
        EXPECT_FLOAT_EQ(gm.SkipBonusLevelRewardText->color.a, 0.9f);
        Strings calls = ctx.Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "publisher RequestRating"),
                  c.ratingRequests);
    }
}

TEST(GameManagerNextLevel, ForbiddingTheVideoOfferShowsOnlyTheNextButton) {
    LevelEndTestContext ctx;
    ctx.Save(SavedKeys::CurrentLevel, 9);
    ctx.StartPlaying();
    ctx.Complete();  // the bonus offer follows, so no controls yet
    // Passing true forbids the video, so the next button has to be the only follow-up recorded.
    ctx.gm->ShowNextLevelControls(true);
    EXPECT_EQ(ctx.FollowUps(), Strings{"next button"});
}

// The saved position counts from zero: completing stored level 3 moves on to "levels/4", whereas
// stored level 9 leads to the bonus offer and its "bonusLevels/0".
struct ExitCase {
    const char* name;
    bool videoAvailable;
    int storedLevel;
    std::function<void(GameManager&)> exit;
    const char* played;
};

// A second tap, or a repeated callback, finds the level end gone.
TEST(GameManagerNextLevel, EveryWayOutOfTheLevelEndLoadsTheNextLevelOnce) {
    const ExitCase cases[] = {
        {"the next button", false, 3, [](GameManager& gm) { gm.GoToNextLevel(); }, "levels/4"},
        {"declining ten times", true, 3, [](GameManager& gm) { gm.SkipBonusLevelButton(); },
         "levels/4"},
        {"the ten-times video", true, 3, [](GameManager& gm) { gm.ShowRewardAdForBonusLevel(); },
         "levels/4"},
        {"the ten-times button without a video", false, 3,
         [](GameManager& gm) { gm.ShowRewardAdForBonusLevel(); }, "levels/4"},
        {"playing the bonus level", true, 9, [](GameManager& gm) { gm.PlayBonusLevelButton(); },
         "bonusLevels/0"},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEndSetup setup;
        setup.sdk.rewardedVideoAvailable = c.videoAvailable;
        LevelEndTestContext ctx(setup);
        GameManager& gm = *ctx.gm;
        ctx.Save(SavedKeys::CurrentLevel, c.storedLevel);
        ctx.StartPlaying();
        ctx.Complete();
        ctx.RunFor(1.5);
        const size_t before = ctx.CallCount();

        int loads = 0;
        engine::Handle<LevelController> level = gm.currentLevel;
        // Moving the handle on after a detected load lets a further load be counted too. Without
        // that, two loads would be indistinguishable from one.
        auto countLoads = [&] {
            if (ctx.LoadedSince(level)) {
                ++loads;
                level = gm.currentLevel;
            }
        };
        c.exit(gm);
        countLoads();
        // The second exit runs before a frame has passed, like a double tap. The 30 frames that
        // follow catch a load that comes late, after a video or a delay.
        c.exit(gm);
        countLoads();
        for (int frame = 0; frame < 30; ++frame) {
            ctx.Frames(1);
            countLoads();
        }
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(ctx.PlayedTag(), c.played);
        EXPECT_FALSE(gm.levelComplete);
        EXPECT_FALSE(LevelEndTestContext::Shown(gm.GameCompletePanel.Get()));
        EXPECT_EQ(gm.GetScene().time.timeScale, 1);
        Strings calls = ctx.CallsSince(before);
        // At most one, not exactly one, because several of these exits neither ask for a video nor
        // report a missed one.
        EXPECT_LE(std::count(calls.begin(), calls.end(), "publisher RewardedVideoMissed"), 1);
        EXPECT_LE(std::count(calls.begin(), calls.end(), "publisher ShowRewardedVideo Get_10x"), 1);
    }
}

TEST(GameManagerNextLevel, ThePlayControlIsBlockedForThreeSecondsOfRealTime) {
    LevelEndTestContext ctx;
    GameManager& gm = *ctx.gm;
    ctx.Save(SavedKeys::CurrentLevel, 9);
    ctx.StartPlaying();
    ctx.Complete();
    ctx.RunFor(1.5);
    gm.PlayBonusLevelButton();
    EXPECT_EQ(ctx.Saved(SavedKeys::CurrentBonusLevel), 1);
    // With game time stopped, only a real-time delay can release the button. The checks at 2.9 s
    // and 3.1 s bracket the three seconds.
    gm.GetScene().time.timeScale = 0;
    ctx.RunFor(2.9);
    EXPECT_TRUE(gm.playBonusLevelButtonPressed);
    ctx.RunFor(0.2);
    EXPECT_FALSE(gm.playBonusLevelButtonPressed);
}

TEST(GameManagerNextLevel, TheBonusOfferAlwaysStartsFromItsStartAndLeavesToItsEnd) {
    LevelEndTestContext ctx;
    GameManager& gm = *ctx.gm;
    ctx.Save(SavedKeys::CurrentLevel, 9);
    ctx.StartPlaying();
    engine::RectTransform& offer = *gm.BonusLevelOfferPanel;
    EXPECT_EQ(offer.anchoredPosition, ctx.offerStart) << "parked at start-up";
    ctx.Complete();
    // At 1.1 s the panel is caught mid-slide, away from both its start and the centre, so the
    // repeated offer below has a position to reset.
    ctx.RunFor(1.1);
    EXPECT_NE(offer.anchoredPosition, ctx.offerStart);
    EXPECT_NE(offer.anchoredPosition, (engine::Vec2{0, 0}));

    // The repeated call has to put the panel back at its start at once; 0.3 s later it is centred.
    gm.ShowBonusLevelOffer();
    EXPECT_EQ(offer.anchoredPosition, ctx.offerStart);
    ctx.RunFor(0.3);
    EXPECT_EQ(offer.anchoredPosition, (engine::Vec2{0, 0}));

    gm.PlayBonusLevelButton();
    ctx.RunFor(0.3);
    EXPECT_EQ(offer.anchoredPosition, ctx.offerEnd);
}

TEST(GameManagerNextLevel, ASceneWithoutTheBonusOfferGoesOnToTheNextLevelControls) {
    LevelEndTestContext ctx;
    GameManager& gm = *ctx.gm;
    // An empty handle stands for a scene that has no offer panel. Position 9 would otherwise bring
    // up the bonus offer, so the ten-times button appearing later shows the fallback was taken.
    gm.BonusLevelOfferPanel = {};
    ctx.Save(SavedKeys::CurrentLevel, 9);
    ctx.StartPlaying();
    ctx.Complete();
    EXPECT_FALSE(LevelEndTestContext::Shown(gm.BonusLevel10xButton.Get()));
    ctx.RunFor(1.5);
    EXPECT_TRUE(LevelEndTestContext::Shown(gm.BonusLevel10xButton.Get()));
}

}  // namespace
}  // namespace magbeads::test
