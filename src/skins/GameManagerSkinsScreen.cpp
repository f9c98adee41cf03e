// The skin selection screen: building and refreshing the pack buttons, the heads-up badge, and
// opening and closing the screen.

#include "game/GameManager.h"
#include "platform/core/Diagnostics.h"
#include "skins/SkinSelectButtonController.h"

namespace magbeads {

// The position in skinSelectButtons becomes the skin id, so an empty slot is skipped without
// shifting the ids after it.
void GameManager::InitSkinsUI() {
    for (size_t n = 0; n < skinSelectButtons.size(); ++n) {
        SkinSelectButtonController* button = skinSelectButtons[n].Get();
        if (button == nullptr)
            continue;
        if (n >= skinPacks.size()) {
            engine::Warn() << "skin button " << n << " has no pack (there are " << skinPacks.size()
                           << " skin packs); it stays blank";
            continue;
        }
        button->InitButton(*this, static_cast<int>(n), skinPacks[n]);
    }
}

// Refreshes every pack button and recomputes the badge; the unlock and video buttons change only
// when `updateUI` is true. They are first reset, then at most one of them is set pulsing.
void GameManager::RefreshSkinsUI(bool updateUI) {
    SetShown(HudAlertImage, false);
    if (updateUI) {
        EnableButtonState(skinsUiUnlockRandomButtonImages, false);
        EnableButtonState(skinsUiWatchRVButtonImages, isRewardedVideoAvailable());
        StopPulseOf(skinsUiUnlockRandomButton.Get());
        StopPulseOf(skinsUiWatchRVButton.Get());
    }

    bool anyUnacquired = false;
    bool anyAlert = false;
    for (const auto& handle : skinSelectButtons) {
        SkinSelectButtonController* button = handle.Get();
        if (button == nullptr)
            continue;
        // Must come before the two reads below, so that they see the refreshed button.
        button->RefreshButton();
        anyUnacquired = anyUnacquired || button->buttonState == ButtonState::Unaquired;
        anyAlert = anyAlert || button->showingAlert;
    }

    bool badge = false;
    // Compares the EarnedCoins member, so callers update it first. At a price of 500, 300 coins
    // pulse the video button if a video is available, while exactly 500 enable the unlock button
    // and show the badge, provided a pack is still unacquired.
    if (EarnedCoins < nextRandomUnlockAmount) {
        if (updateUI && isRewardedVideoAvailable())
            RestartPulseOf(skinsUiWatchRVButton.Get());
    } else if (anyUnacquired) {
        if (updateUI) {
            EnableButtonState(skinsUiUnlockRandomButtonImages, true);
            RestartPulseOf(skinsUiUnlockRandomButton.Get());
        }
        badge = true;
    }
    SetShown(HudAlertImage, badge || anyAlert);
}

void GameManager::OnOpenSkinsUiPanel() {
    UIOpen = true;
    SetShown(skinsUiPanel, true);
    SetText(skinsUiCoinCountText, std::to_string(EarnedCoins));
    RefreshSkinsUI(true);
}

void GameManager::OnCloseSkinsUiPanel() {
    // Held while a random pick is running, so the screen cannot close before the purchase
    // completes.
    if (preventSkinsUiFromClosing)
        return;
    SetShown(skinsUiPanel, false);
    SetShown(skinsUiNotEnoughCoinsText, false);
    UIOpen = false;
    if (triggerLevelReloadOnSkinsUiClose) {
        // Cleared before the reload, so closing the screen again without a new selection or
        // purchase does not restart the level.
        triggerLevelReloadOnSkinsUiClose = false;
        Reset();
        LoadLevel();
        SetShown(TapToStartText, false);
    }
}

}  // namespace magbeads
