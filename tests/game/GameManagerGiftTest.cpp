/*
 * Runs the gift meter that follows a completed level and checks its texts, its saved percentage,
 * the controls that come after it and the pack it can give. GiftScene writes the increment and the
 * stored percentage before play starts; CompleteAndFill then finishes the level and steps enough
 * frames for the meter to stop. The tests go on to press a gift button or move to the next level,
 * and read the outcome from the saved keys, the GameManager's fields and the recorded calls. The
 * buttons are pressed only once the meter has filled, because the offer they answer appears at
 * that point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelEndTestContext.h"

namespace magbeads::test {
namespace {

using Strings = std::vector<std::string>;
using engine::RewardedVideoOutcome;

// A level end whose gift meter starts at `stored` percent and adds `increment`.
struct GiftScene {
    LevelEndTestContext ctx;

    explicit GiftScene(int stored, int increment, LevelEndSetup setup = {})
        : ctx(WithPacks(setup)) {
        ctx.GiftIncrement(increment);
        ctx.Save(SavedKeys::GiftRevealProgress, stored);
        ctx.StartPlaying();
    }
    static LevelEndSetup WithPacks(LevelEndSetup setup) {
        // Overrides the caller's value: a level end with no pack left to win shows no gift meter
        // at all, so there would be nothing to test.
        setup.winnablePacks = 2;
        return setup;
    }
    /// Completes the level and runs until the meter has finished, returning each text it showed.
    /// A counter tick plays only in a frame in which the text changed.
    Strings CompleteAndFill() {
        Strings texts;
        ctx.Complete();
        for (int frame = 0; frame < 150; ++frame) {
            // Read before the frame runs, so the comparison below sees just the ticks of this one
            // frame.
            const int ticks = ctx.Ticks();
            ctx.Frames(1);
            const std::string& text = ctx.gm->GiftPercentageText->text;
            // The first frame always counts as a change, so the list opens with the text that
            // stood there before the fill wrote its first percentage.
            const bool changed = texts.empty() || texts.back() != text;
            if (changed)
                texts.push_back(text);
            // The check goes one way: a changed text without a tick passes, a tick over an
            // unchanged text fails.
            EXPECT_TRUE(changed || ctx.Ticks() == ticks) << "a tick without a change at " << text;
        }
        return texts;
    }
};

// Both ends are included: Percents(40, 65) gives 26 texts, from "40%" to "65%".
Strings Percents(int from, int to) {
    Strings out;
    for (int p = from; p <= to; ++p)
        out.push_back(std::to_string(p) + "%");
    return out;
}

TEST(GameManagerGift, CountsTheMeterUpAndSavesWhereItStopped) {
    struct Case {
        const char* name;
        int stored;
        int increment;
        Strings texts;
        int savedAfter;
        Strings followUps;
    };
    // 90 + 15 is 105, but the meter stops at "100%". The surplus 5 is not carried over: the saved
    // progress after a full meter is 0.
    Strings toFull = Percents(90, 99);
    toFull.push_back("100%");
    const Case cases[] = {
        {"40 and 25 stop at 65 and lead on",
         40,
         25,
         Percents(40, 65),
         65,
         {"gift meter", "ten times"}},
        {"90 and 15 fill the meter and offer the gift", 90, 15, toFull, 0, {"gift offer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiftScene s(c.stored, c.increment);
        // A marker that is no percentage, so the test can tell that the completion leaves the text
        // alone until the fill takes its first step.
        s.ctx.gm->GiftPercentageText->text = "Lost";
        Strings texts = s.CompleteAndFill();
        EXPECT_GT(s.ctx.Ticks(), 0);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "Lost") << "the text waits for the first step of the fill";
        // Drops the marker, leaving only the percentages the meter counted through.
        texts.erase(texts.begin());
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(s.ctx.Saved(SavedKeys::GiftRevealProgress), c.savedAfter);
        EXPECT_EQ(s.ctx.FollowUps(), c.followUps);
    }
}

TEST(GameManagerGift, PopsAFullMeterToTheScreensScaleAndPulsesTheGiftButton) {
    struct Case {
        engine::Vec2 screen;
        float from;
        float to;
    };
    // The second screen is much wider for its height, 0.7 against about 0.46, and the fill there
    // grows from 0 to 0.6 instead of from 0.5 to 1.
    const Case cases[] = {{{1242, 2688}, 0.5f, 1}, {{1400, 2000}, 0, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.x / c.screen.y);
        LevelEndSetup setup;
        setup.screen = c.screen;
        GiftScene s(90, 15, setup);
        GameManager& gm = *s.ctx.gm;
        s.ctx.Complete();
        // Stops in the first frame that shows the button, because the starting scale can be read
        // only before the pop has moved on.
        ASSERT_TRUE(
            s.ctx.RunUntil([&] { return gm.GetTheGiftButton->GetObject().ActiveSelf(); }, 3));
        EXPECT_FALSE(LevelEndTestContext::Shown(gm.GiftBackground.Get()));
        EXPECT_FLOAT_EQ(gm.GiftFill->GetTransform().LocalScale().x, c.from);
        EXPECT_TRUE(LevelEndTestContext::Pulsing(gm.GetTheGiftButton.Get()));
        s.ctx.RunFor(1.1);
        EXPECT_FLOAT_EQ(gm.GiftFill->GetTransform().LocalScale().x, c.to);
    }
}

TEST(GameManagerGift, RefusingTheGiftShowsLostThenTheNextControlsAndStartsTheNextMeterAtZero) {
    GiftScene s(90, 15);
    GameManager& gm = *s.ctx.gm;
    s.CompleteAndFill();
    gm.OnLoseTheGiftButtonPressed();
    // A second press on the same offer must change nothing: the missed video is reported once, as
    // the count below demands.
    gm.OnLoseTheGiftButtonPressed();
    s.ctx.Frames(2);
    Strings calls = s.ctx.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "publisher RewardedVideoMissed"), 1);
    EXPECT_EQ(gm.GiftPercentageText->text, "Lost");
    EXPECT_EQ(s.ctx.FollowUps(), (Strings{"gift meter", "ten times"}));
    EXPECT_FALSE(LevelEndTestContext::Pulsing(gm.GetTheGiftButton.Get()));

    gm.GoToNextLevel();
    s.ctx.RunFor(1.1);
    // A new increment with no new stored value: the texts can end at "30%" only if the refused
    // meter was really put back to 0.
    s.ctx.GiftIncrement(30);
    Strings texts = s.CompleteAndFill();
    EXPECT_EQ(texts.back(), "30%");
    EXPECT_EQ(s.ctx.Saved(SavedKeys::GiftRevealProgress), 30);
}

TEST(GameManagerGift, TheGiftVideoGivesAndSelectsAPackOnlyWhenWatched) {
    struct Case {
        const char* name;
        bool videoAvailable;
        RewardedVideoOutcome outcome;
        bool packGiven;
        const char* text;
        Strings followUps;
    };
    const Case cases[] = {
        {"watched: a pack and the plain next button",
         true,
         RewardedVideoOutcome::Watched,
         true,
         "100%",
         {"gift meter", "next button"}},
        {"closed early: the gift is lost",
         true,
         RewardedVideoOutcome::ClosedEarly,
         false,
         "Lost",
         {"gift meter", "ten times"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEndSetup setup;
        setup.sdk.rewardedVideoOutcome = c.outcome;
        GiftScene s(90, 15, setup);
        GameManager& gm = *s.ctx.gm;
        s.CompleteAndFill();
        // Marks the end of the calls made so far, so the search below sees only what the button
        // press caused.
        const size_t before = s.ctx.CallCount();
        gm.OnGetTheGiftButtonPressed();
        // The press freezes the game by setting the time scale to 0 at once; it has to be back at
        // 1 within three frames, whether the video was watched or closed early.
        EXPECT_EQ(gm.GetScene().time.timeScale, 0);
        s.ctx.Frames(3);
        EXPECT_EQ(gm.GetScene().time.timeScale, 1);
        Strings calls = s.ctx.CallsSince(before);
        EXPECT_NE(std::find(calls.begin(), calls.end(), "publisher ShowRewardedVideo Gift"),
                  calls.end());
        EXPECT_EQ(gm.GiftPercentageText->text, c.text);
        EXPECT_EQ(s.ctx.FollowUps(), c.followUps);

        // Either of the two winnable packs may be the one given, so the test adds up both flags: 1
        // means exactly one pack, 0 means none.
        int owned = 0;
        for (int id = 1; id <= 2; ++id)
            owned += s.ctx.Saved(SavedKeys::SkinAcquired(id));
        EXPECT_EQ(owned, c.packGiven ? 1 : 0);
        EXPECT_EQ(s.ctx.Saved(SavedKeys::GiftRvSkinAcquiredCount), c.packGiven ? 1 : 0);
        if (!c.packGiven)
            continue;
        // The given pack is also the selected one, so its number is read from the saved selection
        // and the remaining checks hold for whichever pack it was.
        const int id = s.ctx.Saved(SavedKeys::CurrentSkinID);
        EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinAcquired(id)), 1);
        EXPECT_EQ(gm.GiftSkinImage->sprite, gm.skinPacks[id].packIcon);
        EXPECT_TRUE(LevelEndTestContext::Shown(gm.GiftSkinImageContainer.Get()));
        // Gathers every design event in the log, not just those after the press, so the comparison
        // also fails on an extra event or on the two in the wrong order.
        Strings events;
        for (const auto& e : s.ctx.runtime.Sdks().LogEntries()) {
            if (e["call"] == "DesignEvent")
                events.push_back(e["event"].get<std::string>() + " " +
                                 e["fields"][0].get<std::string>());
        }
        EXPECT_EQ(events,
                  (Strings{"SkinSelected " + std::to_string(id), "RewardVideoWatched GetGift"}));

        // The gift has so far changed only the saved selection and the panel; loading the next
        // level is expected to bring the pack into play.
        gm.GoToNextLevel();
        EXPECT_EQ(gm.skinMode, SkinMode::Skin);
        EXPECT_EQ(gm.currentSkinPackIndex, id);
    }
}

TEST(GameManagerGift, WithoutAVideoTheGiftButtonGoesStraightToTheNextLevel) {
    LevelEndSetup setup;
    setup.sdk.rewardedVideoAvailable = false;
    GiftScene s(90, 15, setup);
    GameManager& gm = *s.ctx.gm;
    s.CompleteAndFill();
    // Kept from before the press, so that a newly loaded level can be told from the completed one.
    engine::Handle<LevelController> completed = gm.currentLevel;
    gm.OnGetTheGiftButtonPressed();
    EXPECT_TRUE(s.ctx.LoadedSince(completed));
    EXPECT_FALSE(gm.levelComplete);
    // The text stays at the full meter: going on without a video is not treated as a refusal,
    // which would show "Lost".
    EXPECT_EQ(gm.GiftPercentageText->text, "100%");
    EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinAcquired(1)) + s.ctx.Saved(SavedKeys::SkinAcquired(2)), 0);
}

}  // namespace
}  // namespace magbeads::test
