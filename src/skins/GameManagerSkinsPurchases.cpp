// Coin purchases on the skin screen: the random unlock with its animated pick, the deduction of
// coins, and the coin video.

#include "game/GameManager.h"
#include "platform/components/Tweens.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"
#include "skins/DesignEvent.h"
#include "skins/SkinPackRules.h"
#include "skins/SkinSelectButtonController.h"

namespace magbeads {

namespace {
constexpr int kRandomSelectionSteps = 24;
constexpr float kRandomSelectionStepSeconds = 0.125f;
constexpr float kNotEnoughCoinsSeconds = 1.5f;
}  // namespace

// Checks the price against the saved coins, gathers the candidate buttons, then queues the timed
// picks that end in CompleteRandomSelectionProcess. Nothing is paid here: the coins go only when
// the sequence completes.
void GameManager::OnSelectRandomSkinSelected() {
    if (randomSkinSelectionInProgress)
        return;
    StopPulseOf(skinsUiUnlockRandomButton.Get());
    if (ReadSaved(SavedKeys::EarnedCoins) < nextRandomUnlockAmount) {
        ShowNotEnoughCoins();
        return;
    }

    // The list stays a member because the delayed callbacks pass indexes into it; it must not
    // change until the sequence has ended.
    randomCandidates.clear();
    for (const auto& handle : skinSelectButtons) {
        const SkinSelectButtonController* button = handle.Get();
        if (button != nullptr && button->isAvailableForRandomSelection)
            randomCandidates.push_back(handle);
    }
    engine::TweenManager* tweens = Tweens();
    if (randomCandidates.empty() || tweens == nullptr)
        return;

    // Both flags are raised only after the early returns, since CompleteRandomSelectionProcess at
    // the end of the sequence is what lowers them. Meanwhile a second tap is ignored and
    // OnCloseSkinsUiPanel does nothing.
    randomSkinSelectionInProgress = true;
    preventSkinsUiFromClosing = true;
    // The callbacks run seconds later, so they hold a handle and look the manager up again instead
    // of keeping `this`.
    engine::Handle<GameManager> self(this);
    engine::Sequence seq = tweens->CreateSequence(engine::Tweens::Of(*this));
    const int count = static_cast<int>(randomCandidates.size());
    int pick = 0;
    for (int step = 0; step < kRandomSelectionSteps; ++step) {
        // All picks are drawn now and captured by value. With 5 candidates each is an index from 0
        // to 4, and the same one may come up twice in a row.
        pick = GetScene().random.Range(0, count);
        seq.AppendInterval(kRandomSelectionStepSeconds).AppendCallback([self, pick] {
            if (GameManager* gm = self.Get())
                gm->SetRandomSelectedSkinButton(pick);
        });
    }
    // `pick` still holds the last step's draw, so the skin granted is the one left highlighted.
    seq.AppendInterval(kRandomSelectionStepSeconds)
        .AppendCallback([self, pick] {
            if (GameManager* gm = self.Get())
                gm->DoFinalRandomSelectedSkinButton(pick);
        })
        .AppendCallback([self] {
            if (GameManager* gm = self.Get())
                gm->CompleteRandomSelectionProcess();
        });
}

void GameManager::SetRandomSelectedSkinButton(int index) {
    for (const auto& handle : randomCandidates) {
        if (SkinSelectButtonController* button = handle.Get())
            button->ClearRandomSelected();
    }
    if (index >= 0 && index < static_cast<int>(randomCandidates.size())) {
        if (SkinSelectButtonController* button = randomCandidates[index].Get())
            button->SetRandomSelected();
    }
}

void GameManager::DoFinalRandomSelectedSkinButton(int index) {
    if (index < 0 || index >= static_cast<int>(randomCandidates.size()))
        return;
    if (SkinSelectButtonController* button = randomCandidates[index].Get())
        button->AquireAndSelectThisSkin();
}

// The deduction has to come first: it charges nextRandomUnlockAmount, which is then overwritten
// with the price of the following unlock.
void GameManager::CompleteRandomSelectionProcess() {
    DeductCoinsForPurchase(nextRandomUnlockAmount);
    RandomPurchaseCount = SaturatingAdd(ReadSavedCount(SavedKeys::RandomPurchaseCount), 1);
    WriteSaved(SavedKeys::RandomPurchaseCount, RandomPurchaseCount);
    nextRandomUnlockAmount = RandomUnlockPrice(StartingRandomPurchaseAmount, RandomPurchaseCount,
                                               RandomPurchaseIncrementAmount);
    SetText(skinsUnlockRandomButtonCoinCountText, std::to_string(nextRandomUnlockAmount));
    SendDesignEvent(GetPublisher(), "RandomSkinPurchased", std::to_string(RandomPurchaseCount));
    triggerLevelReloadOnSkinsUiClose = true;
    // Runs after the new price is set, so the unlock button and the badge are judged by what the
    // next unlock costs.
    RefreshSkinsUI(true);
    preventSkinsUiFromClosing = false;
    randomSkinSelectionInProgress = false;
}

// Works from the saved balance, not the EarnedCoins member, and brings the member, the save and
// both coin texts into line. With 500 saved, a purchase of 200 leaves 300 and one of 500 leaves 0.
// A negative amount is refused because subtracting it would add coins.
void GameManager::DeductCoinsForPurchase(int purchaseAmount) {
    const std::int32_t stored = ReadSaved(SavedKeys::EarnedCoins);
    if (purchaseAmount < 0 || stored < purchaseAmount) {
        engine::Warn() << "a purchase of " << purchaseAmount << " coins with " << stored
                       << " saved was refused";
        ShowNotEnoughCoins();
        return;
    }
    EarnedCoins = stored - purchaseAmount;
    WriteSaved(SavedKeys::EarnedCoins, EarnedCoins);
    SetText(HudCoinCountText, std::to_string(EarnedCoins));
    SetText(skinsUiCoinCountText, std::to_string(EarnedCoins));
    RefreshSkinsUI(false);
}

void GameManager::ShowNotEnoughCoins() {
    engine::Text* notice = skinsUiNotEnoughCoinsText.Get();
    if (notice == nullptr)
        return;
    notice->GetObject().SetActive(true);
    engine::TweenManager* tweens = Tweens();
    // Without tweens the notice has no timer and stays up until OnCloseSkinsUiPanel hides it.
    if (tweens == nullptr)
        return;
    // One notice at a time: a second refused tap restarts its time on screen.
    tweens->Kill(notice);
    engine::Handle<engine::Text> handle(notice);
    tweens->CreateSequence(engine::Tweens::Of(*notice))
        .AppendInterval(kNotEnoughCoinsSeconds)
        .AppendCallback([handle] { SetShown(handle, false); })
        .SetUpdateRealTime(true);
}

void GameManager::OnWatchRVForCoinsSelected() {
    if (watchRVButtonInProgress || rewardedVideoPending)
        return;
    if (!isRewardedVideoAvailable()) {
        EnableButtonState(skinsUiWatchRVButtonImages, false);
        return;
    }
    // Set before the video is requested, so another tap stops at the first check.
    watchRVButtonInProgress = true;
    StartRewardedVideo("coins", "Get_200_Coins");
}

}  // namespace magbeads
