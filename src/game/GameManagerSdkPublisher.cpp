#include "game/GameManager.h"

namespace magbeads {

void GameManager::PublisherLevelStarted() {
    ShowSettingMenu(false);
    SetShown(TapToStartImage, false);
    if (currentUiButtonConfigID >= 0 &&
        currentUiButtonConfigID < static_cast<int>(uiButtonConfigs.size()))
        SetShown(uiButtonConfigs[currentUiButtonConfigID].buttonConfigPanel, true);
    userTapped = true;
}

}  // namespace magbeads
