/*
 * Tests how skin packs are bought, won and paid for, by driving the game manager as its buttons
 * would and then reading the saved values. A test first sets up packs, coins and saved counts,
 * then calls StartGame, and after that presses buttons and lets frames pass until the unlock or
 * the video is over. Results are checked in the save data, the labels and the reported events,
 * since a purchase has to change all of them together. Rewarded videos get their outcome from the
 * SDK configuration passed to the scene.
 */
#include <gtest/gtest.h>

#include "SkinsTestContext.h"

namespace magbeads::test {
namespace {

// The random unlock from tap to payment, 3.125 s, with a frame to spare.
constexpr double kUnlockSeconds = 3.125 + 2 * GameTestContext::kFrame;

struct PurchaseScene : SkinsTestContext {
    explicit PurchaseScene(std::vector<PackKind> packs = {PackKind::Random, PackKind::Random,
                                                          PackKind::Random},
                           engine::SdkConfig sdk = {})
        : SkinsTestContext(std::move(packs), std::move(sdk)) {
        // The message starts hidden, so a test that later sees it shown knows that the game
        // manager turned it on.
        engine::Object* notice = ctx.scene.CreateObject("NotEnough", canvas);
        notice->AddComponent<engine::RectTransform>();
        gm.skinsUiNotEnoughCoinsText = notice->AddComponent<engine::Text>();
        notice->SetActive(false);
    }
    // Runs for the full time whether or not a purchase began, so it also serves tests in which the
    // unlock is refused.
    void Unlock() {
        gm.OnSelectRandomSkinSelected();
        RunFor(kUnlockSeconds);
    }
    // The packs owned, by skin id from 1.
    std::vector<int> Owned() {
        std::vector<int> owned;
        // Ids start at 1 and entry 0 is left out, so the first kind passed to the constructor has
        // id 1.
        for (size_t n = 1; n < gm.skinPacks.size(); ++n) {
            if (ctx.Saved(SavedKeys::SkinAcquired(static_cast<int>(n))) == 1)
                owned.push_back(static_cast<int>(n));
        }
        return owned;
    }
};

TEST(GameManagerSkinsPurchases, EachUnlockCostsMoreByTheIncrementAndIsReportedWithItsCount) {
    struct Case {
        // The price is 300 plus 50 for each earlier purchase: after two purchases it is 400, and
        // the next one costs 450.
        int boughtBefore;
        int price;
        int nextPrice;
    } const cases[] = {{0, 300, 350}, {1, 350, 400}, {2, 400, 450}};
    for (const Case& c : cases) {
        PurchaseScene s;
        // The saved count has to be in place before StartGame, which works out the price shown and
        // charged.
        s.ctx.Save(SavedKeys::RandomPurchaseCount, c.boughtBefore);
        s.SetCoins(c.price);  // exactly the price is enough
        s.StartGame();
        EXPECT_EQ(s.gm.nextRandomUnlockAmount, c.price);
        s.Unlock();
        EXPECT_EQ(s.Coins(), 0) << c.price;
        EXPECT_EQ(s.gm.EarnedCoins, 0);
        EXPECT_EQ(s.gm.HudCoinCountText->text, "0");
        EXPECT_EQ(s.ctx.Saved(SavedKeys::RandomPurchaseCount), c.boughtBefore + 1);
        EXPECT_EQ(s.gm.nextRandomUnlockAmount, c.nextPrice);
        EXPECT_EQ(s.gm.skinsUnlockRandomButtonCoinCountText->text, std::to_string(c.nextPrice));
        const std::vector<std::string> events = s.DesignEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "RandomSkinPurchased " + std::to_string(c.boughtBefore + 1));
        EXPECT_EQ(s.Owned().size(), 1u);
    }
}

TEST(GameManagerSkinsPurchases, ThePriceLabelSurvivesARestart) {
    PurchaseScene s;
    s.ctx.Save(SavedKeys::RandomPurchaseCount, 3);
    s.StartGame();
    EXPECT_EQ(s.gm.skinsUnlockRandomButtonCoinCountText->text, "450");
}

TEST(GameManagerSkinsPurchases, TheUnlockGrantsAndSelectsThePackHighlightedLast) {
    PurchaseScene s;
    s.SetCoins(1000);
    s.StartGame();
    s.gm.OnOpenSkinsUiPanel();
    s.gm.OnSelectRandomSkinSelected();
    int lastHighlighted = -1;
    // Steps one frame at a time because the highlight moves during the selection. Frames with no
    // outline are allowed, so the last one seen is remembered until the end.
    while (s.gm.RandomSkinSelectionInProgress()) {
        int outlined = 0;
        for (int n = 1; n < static_cast<int>(s.gm.skinPacks.size()); ++n) {
            if (s.Border(n).Enabled()) {
                ++outlined;
                lastHighlighted = n;
            }
        }
        EXPECT_LE(outlined, 1);
        s.ctx.Frames(1);
    }
    // Had no border ever been enabled, lastHighlighted would still be -1 and this would fail.
    EXPECT_EQ(s.Owned(), std::vector<int>{lastHighlighted});
    EXPECT_EQ(s.ctx.Saved(SavedKeys::CurrentSkinID), lastHighlighted);
    EXPECT_EQ(s.State(lastHighlighted), ButtonState::Selected);
    EXPECT_EQ(s.Coins(), 700);
    EXPECT_EQ(s.DesignEvents(),
              (std::vector<std::string>{"SkinSelected " + std::to_string(lastHighlighted),
                                        "RandomSkinPurchased 1"}));
}

TEST(GameManagerSkinsPurchases, WithOneCandidateEveryHighlightFallsOnItAndItIsGranted) {
    PurchaseScene s({PackKind::ComingSoon, PackKind::Random, PackKind::ByLevel});
    // Holding the third pack back until level 50 leaves pack 2 as the sole candidate.
    s.gm.skinPacks[3].availableAfterLevel = 50;
    s.SetCoins(300);
    s.StartGame();
    s.Unlock();
    EXPECT_EQ(s.Owned(), std::vector<int>{2});
}

TEST(GameManagerSkinsPurchases, ADoubleTapBuysOnceAndTheScreenStaysOpenUntilThePayment) {
    PurchaseScene s;
    s.SetCoins(1000);
    s.StartGame();
    s.gm.OnOpenSkinsUiPanel();
    s.gm.OnSelectRandomSkinSelected();
    s.ctx.Frames(1);
    // The second tap falls one frame into the running selection and must neither restart it nor
    // charge again: 1000 less a single 300 leaves 700.
    s.gm.OnSelectRandomSkinSelected();
    // Closing is refused while the selection runs, so the panel cannot go away before the pack is
    // paid for. The same call works once the selection has ended, and then reloads the level with
    // the new pack.
    s.gm.OnCloseSkinsUiPanel();
    EXPECT_TRUE(s.gm.UIOpen);
    const int loads = s.gm.levelLoadCount;
    s.RunFor(kUnlockSeconds);
    EXPECT_FALSE(s.gm.RandomSkinSelectionInProgress());
    EXPECT_EQ(s.Coins(), 700);
    EXPECT_EQ(s.Owned().size(), 1u);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::RandomPurchaseCount), 1);
    s.gm.OnCloseSkinsUiPanel();
    EXPECT_FALSE(s.gm.UIOpen);
    EXPECT_EQ(s.gm.levelLoadCount, loads + 1);
    EXPECT_EQ(s.gm.currentSkinPackIndex, s.Owned()[0]);
}

TEST(GameManagerSkinsPurchases, TooFewCoinsBuyNothingAndSaySoUntilEnoughAreEarned) {
    PurchaseScene s;
    // One coin short of the first price of 300, to test the exact limit.
    s.SetCoins(299);
    s.StartGame();
    s.gm.OnOpenSkinsUiPanel();
    s.gm.OnSelectRandomSkinSelected();
    EXPECT_FALSE(s.gm.RandomSkinSelectionInProgress());
    EXPECT_TRUE(s.Shown(s.gm.skinsUiNotEnoughCoinsText));
    EXPECT_FALSE(s.Pulse(s.gm.skinsUiUnlockRandomButton).IsPulsing());
    s.RunFor(2);
    // The message goes away by itself within two seconds, with no further input.
    EXPECT_FALSE(s.Shown(s.gm.skinsUiNotEnoughCoinsText));
    EXPECT_EQ(s.Coins(), 299);
    EXPECT_TRUE(s.Owned().empty());

    // Brings the balance to exactly 300, which is enough and leaves 0 after the unlock.
    s.gm.AddCoinWinnings(1);
    s.Unlock();
    EXPECT_EQ(s.Coins(), 0);
    EXPECT_EQ(s.Owned().size(), 1u);
}

TEST(GameManagerSkinsPurchases, WithNothingLeftToWinTheUnlockTakesNoCoins) {
    // A pack marked ComingSoon cannot be won, so there is no candidate although the coins would
    // suffice.
    PurchaseScene s({PackKind::ComingSoon});
    s.SetCoins(1000);
    s.StartGame();
    s.Unlock();
    EXPECT_EQ(s.Coins(), 1000);
    EXPECT_TRUE(s.DesignEvents().empty());
}

TEST(GameManagerSkinsPurchases, ADeductionTheSavedBalanceCannotCoverIsRefused) {
    PurchaseScene s;
    s.SetCoins(100);
    s.StartGame();
    s.gm.EarnedCoins = 5000;  // only the saved balance counts
    s.gm.DeductCoinsForPurchase(300);
    // A negative amount is refused as well; subtracting it would raise the balance from 100 to
    // 150.
    s.gm.DeductCoinsForPurchase(-50);
    EXPECT_EQ(s.Coins(), 100);
    EXPECT_TRUE(s.Shown(s.gm.skinsUiNotEnoughCoinsText));
    s.gm.DeductCoinsForPurchase(40);
    EXPECT_EQ(s.Coins(), 60);
    // After a valid deduction the running total is taken from the saved balance, so the 5000 set
    // above gives way to 60.
    EXPECT_EQ(s.gm.EarnedCoins, 60);
    EXPECT_EQ(s.gm.skinsUiCoinCountText->text, "60");
}

// ---- Coin and gift videos -----------------------------------------------------------------

TEST(GameManagerSkinsPurchases, AWatchedCoinVideoPaysItsCoinsOnce) {
    PurchaseScene s;
    s.StartGame();
    s.gm.OnOpenSkinsUiPanel();
    s.gm.OnWatchRVForCoinsSelected();
    // The second press comes while the first video is pending and is ignored, so one video is
    // shown and 200 coins are paid.
    s.gm.OnWatchRVForCoinsSelected();
    EXPECT_TRUE(s.gm.WatchRVButtonInProgress());
    EXPECT_EQ(s.ctx.scene.time.timeScale, 0);
    // Game time stands still during the video, yet these frames must still finish it and restore
    // the time scale to 1.
    s.ctx.Frames(2);
    EXPECT_EQ(s.ctx.scene.time.timeScale, 1);
    EXPECT_FALSE(s.gm.WatchRVButtonInProgress());
    EXPECT_EQ(s.Coins(), 200);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::CoinRvCount), 1);
    EXPECT_EQ(s.CountCalls("ShowRewardedVideo"), 1);
    EXPECT_EQ(s.DesignEvents(), std::vector<std::string>{"RewardVideoWatched GetCoins"});
}

TEST(GameManagerSkinsPurchases, AVideoClosedEarlyPaysNothingAndFreesTheButton) {
    engine::SdkConfig sdk;
    sdk.rewardedVideoOutcome = engine::RewardedVideoOutcome::ClosedEarly;
    PurchaseScene s({}, sdk);
    s.StartGame();
    s.gm.OnWatchRVForCoinsSelected();
    s.ctx.Frames(2);
    EXPECT_FALSE(s.gm.WatchRVButtonInProgress());
    EXPECT_EQ(s.Coins(), 0);
    // The button works again after an early close, so a second video is requested and the count
    // reaches 2.
    s.gm.OnWatchRVForCoinsSelected();
    EXPECT_EQ(s.CountCalls("ShowRewardedVideo"), 2);
}

TEST(GameManagerSkinsPurchases, WithNoVideoTheVideoButtonIsGreyedAndTheCoinsUntouched) {
    engine::SdkConfig sdk;
    sdk.rewardedVideoAvailable = false;
    PurchaseScene s({}, sdk);
    s.StartGame();
    // Setting the alpha to 1 first proves that the 0.6 checked below comes from the press and not
    // from the start of the game.
    for (auto& image : s.gm.skinsUiWatchRVButtonImages)
        image->color.a = 1;
    s.gm.OnWatchRVForCoinsSelected();
    EXPECT_FALSE(s.gm.WatchRVButtonInProgress());
    EXPECT_EQ(s.gm.skinsUiWatchRVButtonImages[0]->color, (engine::Color{1, 1, 1, 0.6f}));
    EXPECT_EQ(s.CountCalls("ShowRewardedVideo"), 0);
    EXPECT_EQ(s.Coins(), 0);
}

TEST(GameManagerSkinsPurchases, AWatchedGiftVideoGivesAndSelectsOneWinnablePack) {
    PurchaseScene s({PackKind::Random, PackKind::ByLevel, PackKind::ComingSoon});
    s.StartGame();
    s.gm.levelComplete = true;  // the gift is offered at the level end
    s.gm.OnGetTheGiftButtonPressed();
    s.ctx.Frames(2);
    ASSERT_EQ(s.Owned().size(), 1u);
    const int gift = s.Owned()[0];
    // The other two packs depend on a level or are still to come, so the random choice has one
    // possible result and the test can name it.
    EXPECT_EQ(gift, 1);  // the only pack that can be won
    EXPECT_EQ(s.ctx.Saved(SavedKeys::CurrentSkinID), gift);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinMode), 1);
    EXPECT_EQ(s.State(gift), ButtonState::Selected);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::GiftRvSkinAcquiredCount), 1);
    // The new skin shows after a level reload, which is left pending until the skins panel closes.
    EXPECT_TRUE(s.gm.TriggerLevelReloadOnSkinsUiClose());
    EXPECT_EQ(s.DesignEvents(),
              (std::vector<std::string>{"SkinSelected 1", "RewardVideoWatched GetGift"}));
}

}  // namespace
}  // namespace magbeads::test
