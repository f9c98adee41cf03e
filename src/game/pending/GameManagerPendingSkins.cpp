// Stand-in bodies so the game links while the skin rules and screens is written. Each does the
// least the flow needs (or nothing). Whoever implements one of these deletes it here; delete the
// file once it is empty.

#include "game/GameManager.h"

namespace magbeads {

void GameManager::InitSkinsUI() {}
void GameManager::RefreshSkinsUI(bool /*updateUI*/) {}
int GameManager::GetRandomUnacquiredSkinID() {
    return 0;
}
int GameManager::GetAnyRandomNonDefaultSkinID() {
    return 0;
}
void GameManager::OnOpenSkinsUiPanel() {}
void GameManager::OnCloseSkinsUiPanel() {}
void GameManager::OnSelectRandomSkinSelected() {}
void GameManager::OnWatchRVForCoinsSelected() {}
void GameManager::OnSkinDevAccessTouchStart(int /*uiItemNumber*/) {}
void GameManager::OnSkinDevAccessTouchStop(int /*uiItemNumber*/) {}

}  // namespace magbeads
