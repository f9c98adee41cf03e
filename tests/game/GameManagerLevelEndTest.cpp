/*
 * Completes levels and checks everything the completion sets off: the saved position and coins,
 * the win text and panel, the rating prompt, the gold stars and the one follow-up that comes next.
 * Each test prepares a LevelEndTestContext, saves the starting state, calls StartPlaying and then
 * Complete, and lets game time run where an animation or a delay is involved. Some checks come
 * straight after Complete with no frame in between, because the saved progress must not wait for
 * the animations. The last test reopens the save file to see which writes survived.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LevelEndTestContext.h"
#include "platform/ui/Canvas.h"

namespace magbeads::test {
namespace {

using Strings = std::vector<std::string>;

// One row holds the saved state before the completion, the follow-ups visible at two moments after
// it, and the saved state that must result.
struct FollowUpCase {
    const char* name;
    int levels;
    // Counted from zero, so 9 means that the tenth level is being played.
    int storedLevel;
    int storedPasses;
    // Entries count levels from one: the entry 3 goes with the stored position 2.
    std::vector<int> insertBonusLevelsAt;
    bool bonusLevel;
    int winnablePacks;
    int storedGift;
    Strings soon;   // on screen 1.5 s after the completion
    Strings later;  // and 3 s after it
    int levelAfter;
    int passesAfter;
    int giftAfter;
};

// The gift meter adds 10 percent per level; every case has a video available.
TEST(GameManagerLevelEnd, FollowsACompletedLevelWithExactlyOneFollowUp) {
    // Named once so that the rows stay comparable, and so that the loop can recognise the offer
    // rows, which need a different timing.
    const Strings tenTimes{"ten times"};
    const Strings offer{"bonus offer"};
    const Strings meter{"gift meter"};
    // With stored positions from zero, 9 completes the tenth level and 29 the thirtieth, and both
    // bring the offer; 24 completes the twenty-fifth and does not. The meter turns 40 into 50,
    // while 95 passes 100 and is saved as 0. In the rows where no meter runs, the stored 40 stays
    // as it was.
    const FollowUpCase cases[] = {
        {"nothing left to win: the next-level controls at once",
         30,
         3,
         0,
         {},
         false,
         0,
         40,
         tenTimes,
         tenTimes,
         4,
         0,
         40},
        {"a pack left to win: the gift meter, then the next-level controls",
         30,
         3,
         0,
         {},
         false,
         2,
         40,
         meter,
         {"gift meter", "ten times"},
         4,
         0,
         50},
        {"a meter that fills up offers the gift instead",
         30,
         3,
         0,
         {},
         false,
         2,
         95,
         meter,
         {"gift offer"},
         4,
         0,
         0},
        {"the tenth level of the list: the bonus offer and no gift meter",
         30,
         9,
         0,
         {},
         false,
         2,
         40,
         offer,
         offer,
         10,
         0,
         40},
        {"the last of 30 levels wraps, counts a pass and brings the bonus offer",
         30,
         29,
         0,
         {},
         false,
         0,
         0,
         offer,
         offer,
         0,
         1,
         0},
        {"the last of 25 levels wraps without a bonus offer",
         25,
         24,
         2,
         {},
         false,
         0,
         0,
         tenTimes,
         tenTimes,
         0,
         3,
         0},
        {"a listed level on the first pass brings the bonus offer",
         30,
         2,
         0,
         {3},
         false,
         0,
         0,
         offer,
         offer,
         3,
         0,
         0},
        {"a listed level on a later pass does not",
         30,
         2,
         1,
         {3},
         false,
         0,
         0,
         tenTimes,
         tenTimes,
         3,
         1,
         0},
        {"a bonus level keeps the saved position and brings no offer",
         30,
         9,
         0,
         {},
         true,
         2,
         40,
         meter,
         {"gift meter", "ten times"},
         9,
         0,
         50},
    };
    for (const FollowUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEndSetup setup;
        setup.levels = c.levels;
        setup.winnablePacks = c.winnablePacks;
        LevelEndTestContext ctx(setup);
        // Set before play starts, like the saved keys below, so that the whole starting state is
        // in place when the level begins.
        ctx.gm->insertBonusLevelsAt = c.insertBonusLevelsAt;
        ctx.Save(SavedKeys::CurrentLevel, c.storedLevel);
        ctx.Save(SavedKeys::GameIterationCount, c.storedPasses);
        ctx.Save(SavedKeys::PlayBonusLevel, c.bonusLevel ? 1 : 0);
        ctx.Save(SavedKeys::GiftRevealProgress, c.storedGift);
        ctx.StartPlaying();

        ctx.Complete();
        // Checked with no frame run since the completion: position and pass count are saved by the
        // completion itself, not by a later animation or button.
        EXPECT_EQ(ctx.Saved(SavedKeys::CurrentLevel), c.levelAfter);
        EXPECT_EQ(ctx.Saved(SavedKeys::GameIterationCount), c.passesAfter);
        // Both branches reach 1.5 s, the offer rows as 0.9 + 0.6, so that they can also show that
        // nothing appears before the offer's delay is over.
        if (c.soon == offer) {
            ctx.RunFor(0.9);
            EXPECT_EQ(ctx.FollowUps(), Strings{}) << "the offer waits a second";
            ctx.RunFor(0.6);
        } else {
            ctx.RunFor(1.5);
        }
        EXPECT_EQ(ctx.FollowUps(), c.soon);
        // Reaches 3 s in all, by which time a meter has finished and given way to the gift offer
        // or the next-level controls.
        ctx.RunFor(1.5);
        EXPECT_EQ(ctx.FollowUps(), c.later);
        EXPECT_EQ(ctx.Saved(SavedKeys::GiftRevealProgress), c.giftAfter);
    }
}

// A row gives the saved progress, the reward variation list and the coins that one completion must
// pay.
struct CoinCase {
    const char* name;
    int storedLevel;
    int storedPasses;
    bool bonusLevel;
    std::vector<int> variation;
    int coins;
};

TEST(GameManagerLevelEnd, PaysTheLevelsCoinsOnceIntoTheSavedBalance) {
    // Level 4 picks entry 4 mod 3 = 1, which adds 5 and gives 25; level 33 picks entry 0, which
    // adds nothing and gives 20, so the base is 20. Level 33 comes from one full pass of 30 levels
    // plus the stored position 2, counted from one.
    const CoinCase cases[] = {
        {"level 4 takes the variation at 4 mod 3", 3, 0, false, {0, 5, 10}, 25},
        {"level 33 on the second pass takes the variation at 33 mod 3",
         2,
         1,
         false,
         {0, 5, 10},
         20},
        {"a bonus level pays the bonus amount", 3, 0, true, {0, 5, 10}, 25},
    };
    for (const CoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEndTestContext ctx;
        ctx.gm->LevelRewardVariation = c.variation;
        ctx.Save(SavedKeys::CurrentLevel, c.storedLevel);
        ctx.Save(SavedKeys::GameIterationCount, c.storedPasses);
        ctx.Save(SavedKeys::PlayBonusLevel, c.bonusLevel ? 1 : 0);
        // A balance other than zero shows that the reward is added to what was there and does not
        // replace it.
        ctx.Save(SavedKeys::EarnedCoins, 100);
        ctx.StartPlaying();

        ctx.Complete();
        // Completes again in the same frame, and once more two frames later. Only the first call
        // may pay: a second payment would turn 125 into 150 in the first row.
        ctx.Complete();
        ctx.Frames(2);
        ctx.Complete();
        EXPECT_EQ(ctx.gm->winnings, c.coins);
        EXPECT_EQ(ctx.gm->WinCoinCount->text, "+" + std::to_string(c.coins));
        // The balance lives in the save, in a field and in two texts, and all four have to agree.
        // No canvas or coin icon is set up here, so the counter shows the full sum after two
        // frames instead of counting up.
        EXPECT_EQ(ctx.Saved(SavedKeys::EarnedCoins), 100 + c.coins);
        EXPECT_EQ(ctx.gm->EarnedCoins, 100 + c.coins);
        EXPECT_EQ(ctx.gm->HudCoinCountText->text, std::to_string(100 + c.coins));
        EXPECT_EQ(ctx.gm->skinsUiCoinCountText->text, std::to_string(100 + c.coins));
    }
}

TEST(GameManagerLevelEnd, TheWonCoinsFlyToTheCounterWhichCountsUpAsTheyLand) {
    LevelEndTestContext ctx;
    // Each count sits beside its coin icon, on a canvas.
    engine::Object* canvas = ctx.scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Moves an existing count under a new holder that already has a coin icon as a child, which
    // gives the count a neighbouring coin at a known place on the canvas.
    auto besideACoin = [&](engine::Text& count, engine::Vec2 at) {
        engine::Object* holder = ctx.scene.CreateObject("Coins", canvas);
        holder->AddComponent<engine::RectTransform>()->anchoredPosition = at;
        ctx.scene.CreateObject("Coin", holder)->AddComponent<engine::RectTransform>();
        count.GetObject().SetParent(holder, false);
    };
    besideACoin(*ctx.gm->HudCoinCountText, {400, 1200});
    besideACoin(*ctx.gm->WinCoinCount, {0, 500});
    ctx.Save(SavedKeys::EarnedCoins, 100);
    ctx.StartPlaying();
    // Looks only at the canvas's direct children, by name, so the two holders and the coin icons
    // inside them are not counted.
    auto flying = [&] {
        int n = 0;
        for (size_t i = 0; i < canvas->ChildCount(); ++i)
            n += canvas->Child(i).name == "FlyingCoin" ? 1 : 0;
        return n;
    };

    ctx.Complete();
    const int won = ctx.gm->winnings;
    // At least two coins are needed, because the midway check below wants a whole number strictly
    // between 100 and 100 + won.
    ASSERT_GT(won, 1);
    EXPECT_EQ(ctx.Saved(SavedKeys::EarnedCoins), 100 + won) << "saved at once";
    EXPECT_EQ(ctx.gm->HudCoinCountText->text, "100") << "counts from the old balance";
    // One flying coin stands for each coin won, up to eight: a reward of 20 sends 8.
    EXPECT_EQ(flying(), std::min(won, 8));
    const int ticksBefore = ctx.Ticks();
    ctx.RunFor(1.2);
    // Some coins have landed after 1.2 s and others have not, so the counter stands between the
    // two balances. std::stoi throws if the text does not begin with a number.
    const int midway = std::stoi(ctx.gm->HudCoinCountText->text);
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 100 + won);
    ctx.RunFor(1.5);
    EXPECT_EQ(ctx.gm->HudCoinCountText->text, std::to_string(100 + won));
    EXPECT_EQ(flying(), 0) << "every coin landed and went";
    // The counter is heard as it climbs, so the tick count must have grown since the completion.
    EXPECT_GT(ctx.Ticks(), ticksBefore);
}

TEST(GameManagerLevelEnd, IgnoresACompletionCallbackThatOutlivedItsLevel) {
    LevelEndTestContext ctx;
    ctx.Save(SavedKeys::CurrentLevel, 3);
    ctx.StartPlaying();
    ctx.Complete();
    ctx.gm->GoToNextLevel();
    // Taken after the first level has paid, as the balance that the late callback must leave
    // alone.
    const int coins = ctx.Saved(SavedKeys::EarnedCoins);

    // The next level has a bead that is not home when the old level's callback arrives.
    engine::Object* bead = ctx.scene.CreateObject("Bead");
    ctx.gm->balls.emplace_back(bead->AddComponent<BallController>());
    ctx.Complete();

    EXPECT_FALSE(ctx.gm->levelComplete);
    EXPECT_EQ(ctx.Saved(SavedKeys::EarnedCoins), coins);
    // The position moved once, from 3 to 4; a second advance by the stale callback would have made
    // it 5.
    EXPECT_EQ(ctx.Saved(SavedKeys::CurrentLevel), 4);
}

TEST(GameManagerLevelEnd, ShowsTheWinTextsInTurnOnePerCompletedLevel) {
    struct Case {
        int stored;
        const char* shown;
        int storedAfter;
    };
    // The index saved is one past the text shown and is not wrapped when written: 2 shows
    // "Amazing!" and saves 3. The next completion finds 3 past the end, starts over with "Great!"
    // and saves 1. A negative index starts over in the same way.
    const Case cases[] = {
        {0, "Great!", 1}, {2, "Amazing!", 3}, {3, "Great!", 1}, {-4, "Great!", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LevelEndTestContext ctx;
        ctx.Save(SavedKeys::WinTextIndex, c.stored);
        ctx.StartPlaying();
        ctx.Complete();
        EXPECT_EQ(ctx.gm->WinText->text, c.shown);
        EXPECT_EQ(ctx.Saved(SavedKeys::WinTextIndex), c.storedAfter);
    }
}

TEST(GameManagerLevelEnd, BringsInThePanelAndScalesTheWinTextToTheScreen) {
    struct Case {
        engine::Vec2 screen;
        float winTextScale;
        float nextButtonScale;
    };
    // The second screen has a ratio of 0.7 against about 0.46 for the first, and both the win text
    // and the next button end at half size there.
    const Case cases[] = {{{1242, 2688}, 1, 1}, {{1400, 2000}, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.x / c.screen.y);
        LevelEndSetup setup;
        setup.screen = c.screen;
        setup.sdk.rewardedVideoAvailable = false;
        LevelEndTestContext ctx(setup);
        ctx.StartPlaying();
        GameManager& gm = *ctx.gm;
        engine::Image& panel = *gm.GameCompletePanel->GetObject().GetComponent<engine::Image>();
        // A copy made before the completion, since the fade overwrites the panel's colour and has
        // to end at exactly this value.
        const engine::Color authored = panel.color;

        ctx.Complete();
        EXPECT_TRUE(LevelEndTestContext::Shown(gm.GameCompletePanel.Get()));
        EXPECT_TRUE(LevelEndTestContext::Shown(gm.WinText.Get()));
        EXPECT_FALSE(LevelEndTestContext::Shown(gm.Sunrays.Get()));
        EXPECT_FALSE(LevelEndTestContext::Shown(gm.GiftFill.Get()));
        // No frame has run yet, so these are the starting values of the fade and the growth: panel
        // and text are active but still invisible.
        EXPECT_EQ(panel.color.a, 0);
        EXPECT_EQ(gm.WinText->GetTransform().LocalScale().x, 0);
        EXPECT_EQ(gm.WinText->color.a, 0);
        EXPECT_FALSE(gm.gameInProgress);

        // Long enough for the fade and the growth to end, so the exact final values can be
        // compared.
        ctx.RunFor(1.1);
        EXPECT_EQ(panel.color, authored);
        EXPECT_EQ(gm.WinText->color.a, 1);
        EXPECT_FLOAT_EQ(gm.WinText->GetTransform().LocalScale().x, c.winTextScale);
        EXPECT_FLOAT_EQ(gm.GoToNextButton->GetTransform().LocalScale().x, c.nextButtonScale);
    }
}

TEST(GameManagerLevelEnd, RequestsTheRatingPromptAtListedLevelsAfterRegularLevelsOnly) {
    struct Case {
        const char* name;
        int levels;
        int storedLevel;
        bool bonusLevel;
        int requests;
    };
    // Listed: 1, 4 and 26. After the last of 25 levels the number already reads 26.
    const Case cases[] = {
        {"listed level 4", 30, 3, false, 1},
        {"unlisted level 5", 30, 4, false, 0},
        {"a bonus level while the number reads 1", 30, 0, true, 0},
        {"the last level, read as the next one", 25, 24, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEndSetup setup;
        setup.levels = c.levels;
        LevelEndTestContext ctx(setup);
        // The stored position 3 is level 4, which is listed. In the row with 25 levels, position
        // 24 wraps to 0 and the pass count becomes 1, so the number reads 1 x 25 + 0 + 1 = 26. In
        // the bonus row the number reads 1, also listed, yet a bonus level never asks in this
        // test.
        ctx.gm->RateOnCompletionOfTheseLevels = {1, 4, 26};
        ctx.Save(SavedKeys::CurrentLevel, c.storedLevel);
        ctx.Save(SavedKeys::PlayBonusLevel, c.bonusLevel ? 1 : 0);
        ctx.StartPlaying();
        ctx.Complete();
        Strings calls = ctx.Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "publisher RequestRating"), c.requests);
    }
}

TEST(GameManagerLevelEnd, SpinsAndScalesTheGoldStarsLastFirst) {
    LevelEndTestContext ctx;
    GameManager& gm = *ctx.gm;
    engine::Object* big = ctx.scene.CreateObject("BigStar");
    gm.BigStar = big->AddComponent<engine::RectTransform>();
    std::vector<engine::Transform*> stars;
    for (int i = 0; i < 3; ++i) {
        engine::Object* star = ctx.scene.CreateObject("GoldStar" + std::to_string(i));
        gm.GoldStars.emplace_back(star->AddComponent<engine::RectTransform>());
        // The stars start hidden, so the check at the end proves that the animation switched them
        // on.
        star->SetActive(false);
        stars.push_back(&star->GetTransform());
    }
    ctx.StartPlaying();

    // With 0.3 s between stars, the last one starts at 0, the middle one at 0.3 and the first at
    // 0.6. The test looks at 0.2 s and at 0.5 s, which lie between those starts.
    gm.SpinAndScaleGoldStars(0.5f, 0.3f, false);
    // The last argument alone decides about the big star: false leaves it hidden here, and true
    // shows it in the call at the end.
    EXPECT_FALSE(big->ActiveSelf());
    ctx.RunFor(0.2);
    EXPECT_GT(stars[2]->LocalScale().x, 1) << "the last star starts at once";
    EXPECT_EQ(stars[1]->LocalScale().x, 1);
    EXPECT_EQ(stars[0]->LocalScale().x, 1);
    ctx.RunFor(0.3);
    EXPECT_GT(stars[1]->LocalScale().x, 1) << "the next one a delay later";
    EXPECT_EQ(stars[0]->LocalScale().x, 1);

    ctx.RunFor(2);
    for (engine::Transform* star : stars) {
        EXPECT_TRUE(star->GetObject().ActiveSelf());
        EXPECT_FLOAT_EQ(star->LocalScale().x, 1);
        // A whole turn brings the star back to its starting rotation, so the remaining angle is
        // close to zero; the tolerance covers rounding.
        EXPECT_NEAR(engine::Angle(star->LocalRotation(), engine::Quat::Identity()), 0, 0.01f)
            << "a whole turn";
    }
    gm.SpinAndScaleGoldStars(0.5f, 0.3f, true);
    EXPECT_TRUE(big->ActiveSelf());
}

// A kill at any moment loses at most the frame it hit: the completion writes the coins and the
// advanced level position in one frame, so they land together or not at all.
TEST(GameManagerLevelEnd, WritesTheCoinsAndTheNextLevelInOneFrame) {
    for (bool frameEnded : {false, true}) {
        SCOPED_TRACE(frameEnded ? "killed after the frame" : "killed within the frame");
        // The process number in the name keeps test runs that go on at the same time out of each
        // other's files.
        std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("magbeads-levelend-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string path = (dir / "save.db").string();
        // Removes a file left behind by an earlier run, whose values would otherwise be mixed with
        // the ones saved below.
        std::filesystem::remove(path);
        {
            LevelEndSetup setup;
            setup.savePath = path;
            auto ctx = std::make_unique<LevelEndTestContext>(setup);
            ctx->Save(SavedKeys::CurrentLevel, 6);
            ctx->Save(SavedKeys::EarnedCoins, 50);
            ctx->StartPlaying();
            engine::Store& store = ctx->runtime.GetStore();
            // The starting values are saved before this frame opens, so they survive in both runs;
            // only the completion's writes belong to the frame that may be lost.
            store.BeginFrame();
            ctx->Complete();
            if (frameEnded)
                store.EndFrame();
        }
        std::ostringstream log;
        // The context is gone by now, its scope having ended, so these reads come from the file
        // and not from values still held in memory.
        auto store = engine::Store::Open(path, log);
        // The level position tells whether the frame landed, and the other keys are compared with
        // it. Either all three are new, with level 7, 50 + 20 = 70 coins and win text 1, or all
        // are old.
        const bool completed = ReadSaved(*store, SavedKeys::CurrentLevel) == 7;
        EXPECT_EQ(completed, frameEnded);
        EXPECT_EQ(ReadSaved(*store, SavedKeys::EarnedCoins), completed ? 70 : 50);
        EXPECT_EQ(ReadSaved(*store, SavedKeys::WinTextIndex), completed ? 1 : 0);
        // Closes the store before its directory is deleted.
        store.reset();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace magbeads::test
