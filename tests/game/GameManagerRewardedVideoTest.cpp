/*
 * Checks what GameManager does around a rewarded video: when it asks for one, what it pays or
 * skips for each outcome, and how it holds and resumes the game. Two kinds of video are used.
 * Videos() configures one whose availability and outcome are fixed in advance, while HoldVideos()
 * keeps it open until the test calls End, which leaves room to act while it is showing. Results
 * are read from saved values, from the ordered log of publisher calls, and from handles to the
 * level that was current before the request. Saved values that a test needs are written before
 * StartPlaying.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelEndTestContext.h"
#include "platform/components/Collider.h"
#include "platform/components/Rigidbody.h"
#include "platform/components/Tweens.h"

namespace magbeads::test {
namespace {

using Strings = std::vector<std::string>;
using engine::RewardedVideoOutcome;

// The outcome matters only once a video is shown, so cases with no video available may pass either
// value.
LevelEndSetup Videos(bool available, RewardedVideoOutcome outcome = RewardedVideoOutcome::Watched) {
    LevelEndSetup setup;
    setup.sdk.rewardedVideoAvailable = available;
    setup.sdk.rewardedVideoOutcome = outcome;
    return setup;
}

bool Contains(const Strings& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(GameManagerRewardedVideo, TheTenTimesVideoPaysNineTimesMoreOnlyWhenWatched) {
    struct Case {
        const char* name;
        bool available;
        RewardedVideoOutcome outcome;
        bool bonusLevel;
        // Completion has already paid the single reward, so a watched video adds the other nine
        // parts: 9 x 23 = 207 after the regular level and 9 x 25 = 225 after the bonus level.
        int extra;
    };
    const Case cases[] = {
        {"watched after a level that paid 23", true, RewardedVideoOutcome::Watched, false, 207},
        {"watched after a bonus level", true, RewardedVideoOutcome::Watched, true, 225},
        {"closed early", true, RewardedVideoOutcome::ClosedEarly, false, 0},
        {"no video at the tap", false, RewardedVideoOutcome::Watched, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEndTestContext ctx(Videos(c.available, c.outcome));
        GameManager& gm = *ctx.gm;
        gm.LevelRewardVariation = {3};
        gm.EnableDebugText = true;
        gm.debugText = ctx.scene.CreateObject("DebugText")->AddComponent<engine::Text>();
        ctx.Save(SavedKeys::CurrentLevel, 5);
        ctx.Save(SavedKeys::PlayBonusLevel, c.bonusLevel ? 1 : 0);
        ctx.StartPlaying();
        ctx.Complete();
        // Both values are read after Complete, which has already paid the reward and moved the
        // position. The video may therefore add coins but must not advance the position again.
        const int paid = ctx.Saved(SavedKeys::EarnedCoins);
        const int position = ctx.Saved(SavedKeys::CurrentLevel);
        engine::Handle<LevelController> completed = gm.currentLevel;
        const size_t before = ctx.CallCount();

        gm.ShowRewardAdForBonusLevel();
        // The button goes within the call itself, before a frame runs, so it cannot be tapped
        // again while the video is pending.
        EXPECT_FALSE(LevelEndTestContext::Shown(gm.BonusLevel10xButton.Get()));
        EXPECT_FALSE(LevelEndTestContext::Pulsing(gm.BonusLevel10xButton.Get()));
        ctx.Frames(3);
        EXPECT_EQ(ctx.Saved(SavedKeys::EarnedCoins), paid + c.extra);
        EXPECT_EQ(ctx.Saved(SavedKeys::CurrentLevel), position);
        EXPECT_TRUE(ctx.LoadedSince(completed));
        EXPECT_FALSE(gm.levelComplete);
        EXPECT_EQ(gm.GetScene().time.timeScale, 1);
        EXPECT_EQ(Contains(ctx.CallsSince(before), "publisher ShowRewardedVideo Get_10x"),
                  c.available);
        // The debug text is the only view of the final response here. A video that was shown
        // writes the line with True or False according to the outcome; with no video the line must
        // be absent.
        const std::string line =
            std::string("RewardVideoFinalResponseEvent called... rewardGiven: ") +
            (c.extra > 0 ? "True" : "False");
        EXPECT_EQ(gm.debugText->text.find(line) != std::string::npos, c.available)
            << gm.debugText->text;
    }
}

// A skip that goes through moves the saved position from storedLevel to levelAfter; equal values
// mean that the same level continues. storedPasses is also the expected final count, since a skip
// never adds a pass.
struct SkipCase {
    const char* name;
    bool available;
    RewardedVideoOutcome outcome;
    int storedLevel;
    int storedPasses;
    Strings calls;
    int levelAfter;
};

TEST(GameManagerRewardedVideo, TheLevelSkipReportsAFailedThenACompletedLevelAndMovesOn) {
    // The logs are compared in full, so both order and repeats matter. Availability is asked once
    // before going on and once more on the way to showing the video, which is why the case without
    // a video logs a single check. Level names count from one across passes: position 11 in pass 0
    // is level12, and position 29 after one pass of 30 levels is level60.
    const SkipCase cases[] = {
        {"watched on level 12",
         true,
         RewardedVideoOutcome::Watched,
         11,
         0,
         {"publisher LevelFailed level12", "publisher Callback PublisherNotifyLevelFailedComplete",
          "publisher IsRewardedVideoAvailable", "publisher IsRewardedVideoAvailable",
          "publisher ShowRewardedVideo RV_skip", "publisher RewardedVideoRewarded RV_skip",
          "ads RewardedVideoClosed RV_skip", "publisher LevelCompleted level12",
          "publisher Callback PublisherRewardVideoForLevelSkipComplete"},
         12},
        {"watched on the last level wraps without counting a pass",
         true,
         RewardedVideoOutcome::Watched,
         29,
         1,
         {"publisher LevelFailed level60", "publisher Callback PublisherNotifyLevelFailedComplete",
          "publisher IsRewardedVideoAvailable", "publisher IsRewardedVideoAvailable",
          "publisher ShowRewardedVideo RV_skip", "publisher RewardedVideoRewarded RV_skip",
          "ads RewardedVideoClosed RV_skip", "publisher LevelCompleted level60",
          "publisher Callback PublisherRewardVideoForLevelSkipComplete"},
         0},
        {"closed early: the level goes on",
         true,
         RewardedVideoOutcome::ClosedEarly,
         11,
         0,
         {"publisher LevelFailed level12", "publisher Callback PublisherNotifyLevelFailedComplete",
          "publisher IsRewardedVideoAvailable", "publisher IsRewardedVideoAvailable",
          "publisher ShowRewardedVideo RV_skip", "ads RewardedVideoClosed RV_skip"},
         11},
        {"no video: the level goes on",
         false,
         RewardedVideoOutcome::Watched,
         11,
         0,
         {"publisher LevelFailed level12", "publisher Callback PublisherNotifyLevelFailedComplete",
          "publisher IsRewardedVideoAvailable"},
         11},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEndTestContext ctx(Videos(c.available, c.outcome));
        GameManager& gm = *ctx.gm;
        ctx.Save(SavedKeys::CurrentLevel, c.storedLevel);
        ctx.Save(SavedKeys::GameIterationCount, c.storedPasses);
        ctx.StartPlaying();
        // The loaded callback alone brings up the skip button, even in the case where the SDK then
        // reports no video.
        gm.RewardVideoLoaded(true);
        EXPECT_TRUE(LevelEndTestContext::Shown(gm.SkipButton.Get()));
        // Taken before the skip, because loading the next level changes the number. Both the
        // failed and the completed report must carry the level that was skipped.
        const int level = gm.GetUserFacingLevelNumber();
        engine::Handle<LevelController> skipped = gm.currentLevel;
        const size_t before = ctx.CallCount();

        gm.ShowRewardAdForLevelSkip();
        EXPECT_FALSE(LevelEndTestContext::Shown(gm.SkipButton.Get()));
        ctx.Frames(6);
        EXPECT_EQ(ctx.CallsSince(before), c.calls);
        const auto* failed = ctx.LastCall("LevelFailed");
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ((*failed)["level"], level);
        // Only a watched video leads to a completed report, so its absence is accepted here; the
        // exact log above already settles whether it belongs.
        if (const auto* completed = ctx.LastCall("LevelCompleted")) {
            EXPECT_EQ((*completed)["level"], level);
        }
        EXPECT_EQ(ctx.Saved(SavedKeys::CurrentLevel), c.levelAfter);
        EXPECT_EQ(ctx.Saved(SavedKeys::GameIterationCount), c.storedPasses);
        EXPECT_EQ(ctx.Saved(SavedKeys::EarnedCoins), 0);
        // A new level loads exactly when the position moves. On the last level that is 29 to 0, so
        // the comparison tests for a difference, not an increase.
        EXPECT_EQ(ctx.LoadedSince(skipped), c.levelAfter != c.storedLevel);
        EXPECT_FALSE(LevelEndTestContext::Shown(gm.GameCompletePanel.Get()));
        EXPECT_EQ(gm.GetScene().time.timeScale, 1);
    }
}

// A level won while its skip is under way moves on through the completion alone.
TEST(GameManagerRewardedVideo, ASkipAndACompletionOfOneLevelMoveTheSavedPositionOnce) {
    // The two rounds place the win on either side of the video's end: while it is still open, and
    // after the skip has reported completion but before its callback has moved the position.
    for (bool wonDuringVideo : {true, false}) {
        SCOPED_TRACE(wonDuringVideo ? "won while the video plays"
                                    : "won while the skip's report awaits its callback");
        LevelEndTestContext ctx;
        GameManager& gm = *ctx.gm;
        HeldVideo& video = ctx.HoldVideos();
        ctx.Save(SavedKeys::CurrentLevel, 4);
        ctx.StartPlaying();
        gm.ShowRewardAdForLevelSkip();
        // The failed report and its callback come before the video, so it takes a few frames to
        // appear.
        ctx.Frames(3);
        ASSERT_EQ(video.shown, Strings{"RV_skip"});
        if (wonDuringVideo)
            ctx.Complete();
        video.End(RewardedVideoOutcome::Watched);
        if (!wonDuringVideo) {
            // Stopping as soon as the completed report is logged leaves its callback still
            // outstanding, which is the gap in which the win is placed. Running on for a fixed
            // time could miss it.
            ASSERT_TRUE(ctx.RunUntil([&] { return ctx.LastCall("LevelCompleted") != nullptr; }, 1));
            ctx.Complete();
        }
        ctx.Frames(6);
        // From 4 the position reaches 5; if the skip and the win both counted it would be 6. The
        // level end stays up because the skip no longer loads a level itself.
        EXPECT_EQ(ctx.Saved(SavedKeys::CurrentLevel), 5);
        EXPECT_TRUE(gm.levelComplete);
    }
}

TEST(GameManagerRewardedVideo, TheCoinVideoPaysAndCountsOnlyWhenWatched) {
    for (RewardedVideoOutcome outcome :
         {RewardedVideoOutcome::Watched, RewardedVideoOutcome::ClosedEarly}) {
        const bool watched = outcome == RewardedVideoOutcome::Watched;
        SCOPED_TRACE(watched ? "watched" : "closed early");
        LevelEndTestContext ctx(Videos(true, outcome));
        GameManager& gm = *ctx.gm;
        ctx.Save(SavedKeys::EarnedCoins, 10);
        ctx.StartPlaying();
        gm.OnOpenSkinsUiPanel();
        gm.OnWatchRVForCoinsSelected();
        EXPECT_TRUE(gm.WatchRVButtonInProgress());
        ctx.Frames(3);
        EXPECT_FALSE(gm.WatchRVButtonInProgress());
        // Watching adds 200 coins to the 10 saved at the start, and the panel's text must agree
        // with the saved amount. The in-progress flag clears for both outcomes, so closing early
        // does not lock the button.
        EXPECT_EQ(ctx.Saved(SavedKeys::EarnedCoins), watched ? 210 : 10);
        EXPECT_EQ(gm.skinsUiCoinCountText->text, watched ? "210" : "10");
        EXPECT_EQ(ctx.Saved(SavedKeys::CoinRvCount), watched ? 1 : 0);
        const auto* event = ctx.LastCall("DesignEvent");
        if (!watched) {
            EXPECT_EQ(event, nullptr);
            continue;
        }
        ASSERT_NE(event, nullptr);
        EXPECT_EQ((*event)["event"], "RewardVideoWatched");
        engine::DesignEventFields fields{"GetCoins", "", "", "", "", "", "", "", ""};
        EXPECT_EQ((*event)["fields"], fields);
    }
}

TEST(GameManagerRewardedVideo, AVideoHoldsGameTimeAndPhysicsWhileRealTimeRunsOn) {
    LevelEndTestContext ctx;
    GameManager& gm = *ctx.gm;
    HeldVideo& video = ctx.HoldVideos();
    ctx.StartPlaying();
    engine::Object* ball = ctx.scene.CreateObject("FallingBall");
    ball->AddComponent<engine::SphereCollider>();
    ball->AddComponent<engine::Rigidbody>();
    float tweened = 0;
    engine::TweenManager& tweens = ctx.runtime.Tweens();
    // A linear tween to 100 over 10 s moves by 10 a second of game time, so even a short leak of
    // time during the video would show in its value.
    tweens
        .To<float>(
            {}, [&] { return tweened; }, [&](float v) { tweened = v; }, 100, 10)
        .SetEase(engine::Ease::Linear);
    bool realTimeCallRan = false;
    // This call runs on real time and is due after 0.5 s, well within the second for which the
    // video is held, so it shows that only game time stops.
    tweens.DelayedCall(0.5f, [&] { realTimeCallRan = true; });
    // These frames set the tween and the ball moving first, so that the later standstill comes
    // from the video and not from a start that never happened.
    ctx.Frames(2);

    ctx.Complete();
    gm.ShowRewardAdForBonusLevel();
    ASSERT_EQ(video.shown, Strings{"Get_10x"});
    EXPECT_EQ(gm.GetScene().time.timeScale, 0);
    const float tweenHeld = tweened;
    const float ballHeld = ball->GetTransform().Position().y;
    const double gameTimeHeld = gm.GetScene().time.time;
    ctx.RunFor(1);
    EXPECT_EQ(tweened, tweenHeld);
    EXPECT_EQ(ball->GetTransform().Position().y, ballHeld);
    EXPECT_EQ(gm.GetScene().time.time, gameTimeHeld);
    EXPECT_TRUE(realTimeCallRan);
    EXPECT_TRUE(gm.levelComplete) << "the level end waits for the video";

    // Closing early has to resume the game just as watching does: the time scale returns to 1, the
    // tween climbs on and the ball falls further.
    video.End(RewardedVideoOutcome::ClosedEarly);
    ctx.Frames(3);
    EXPECT_EQ(gm.GetScene().time.timeScale, 1);
    EXPECT_FALSE(gm.levelComplete);
    EXPECT_GT(tweened, tweenHeld);
    EXPECT_LT(ball->GetTransform().Position().y, ballHeld);
}

TEST(GameManagerRewardedVideo, SettlesEachVideoShownOnce) {
    LevelEndTestContext ctx;
    GameManager& gm = *ctx.gm;
    HeldVideo& video = ctx.HoldVideos();
    ctx.StartPlaying();
    ctx.Complete();
    const int paid = ctx.Saved(SavedKeys::EarnedCoins);

    // A closed event with no video asked for changes nothing.
    gm.RewardedVideoOnAdClosedEvent({});
    EXPECT_TRUE(gm.levelComplete);

    gm.ShowRewardAdForBonusLevel();
    // Two more requests arrive while the first video is open. Neither may show another video or
    // replace the pending type, or the reward would go to the wrong purpose.
    gm.OnGetTheGiftButtonPressed();
    gm.ShowRewardedVideo("Gift");
    ctx.Frames(2);
    EXPECT_EQ(video.shown, Strings{"Get_10x"});
    EXPECT_EQ(gm.RewardedVideoType(), "bonus");

    video.End(RewardedVideoOutcome::Watched);
    ctx.Frames(3);
    const int rewarded = ctx.Saved(SavedKeys::EarnedCoins);
    // Ten times the level's payout in total: the part paid at completion plus nine more.
    EXPECT_EQ(rewarded, paid + 9 * paid);
    // The reward and closed callbacks are repeated after the video has been settled. With no
    // request pending, they must not pay again.
    gm.OnReward("Get_10x");
    gm.RewardedVideoOnAdClosedEvent({});
    ctx.Frames(2);
    EXPECT_EQ(ctx.Saved(SavedKeys::EarnedCoins), rewarded);
}

// The SDK may withdraw its video between the caller's check and the request.
TEST(GameManagerRewardedVideo, AVideoGoneAtTheRequestSettlesAsNotWatched) {
    LevelEndTestContext ctx(Videos(false));
    GameManager& gm = *ctx.gm;
    ctx.StartPlaying();
    ctx.Complete();
    engine::Handle<LevelController> completed = gm.currentLevel;
    // Game time is stopped by hand, so its return to 1 shows that the refused request restores it.
    // No frame is run afterwards: the time scale and the new level are both settled inside the
    // call.
    gm.GetScene().time.timeScale = 0;
    gm.ShowRewardedVideo("Get_10x");
    EXPECT_EQ(gm.GetScene().time.timeScale, 1);
    EXPECT_TRUE(ctx.LoadedSince(completed)) << "the ten-times branch not watched goes on";
}

TEST(GameManagerRewardedVideo, OffersNoVideoBeforeThePublisherIsReady) {
    LevelEndTestContext ctx;
    // The default setup does have a video, as the second check shows, so the refusal here comes
    // from start-up not having run yet.
    EXPECT_FALSE(ctx.gm->isRewardedVideoAvailable());
    ctx.StartPlaying();
    EXPECT_TRUE(ctx.gm->isRewardedVideoAvailable());
}

}  // namespace
}  // namespace magbeads::test
