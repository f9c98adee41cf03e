#include "game/GameManager.h"

namespace magbeads {

void GameManager::PublisherLevelStarted() {
    ShowSettingMenu(false);
    SetShown(TapToStartImage, false);
    if (currentUiButtonConfigID >= 0 &&
        currentUiButtonConfigID < static_cast<int>(uiButtonConfigs.size()))
        SetShown(uiButtonConfigs[currentUiButtonConfigID].buttonConfigPanel, true);
    userTapped = true;
    // The stand-in SDK has no "video loaded" event: the level start is when the skip offer and
    // the skin screen's coin video learn whether a video can be shown.
    RewardVideoLoaded(isRewardedVideoAvailable());
}

}  // namespace magbeads
