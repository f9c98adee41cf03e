// Stand-in bodies so the game links while the settings menu and switches is written. Each does the
// least the flow needs (or nothing). Whoever implements one of these deletes it here; delete the
// file once it is empty.

#include "game/GameManager.h"

namespace magbeads {

void GameManager::SettingsButtonTapped() {}
void GameManager::PrivacyPolicyButtonTapped() {}
void GameManager::DataSettingsButtonTapped() {}
void GameManager::OnEnableVibrateButtonPressed() {}
void GameManager::OnDisableVibrateButtonPressed() {}
void GameManager::OnEnableAudioButtonPressed() {}
void GameManager::OnDisableAudioButtonPressed() {}
void GameManager::ShowSettingMenu(bool /*visible*/) {}
void GameManager::WriteToDebugText(const std::string& /*message*/) {}

void GameManager::SetVibrateActive(bool enableVibrate) {
    enableHaptic = enableVibrate;
}

void GameManager::SetAudioActive(bool newAudioState) {
    audioActive = newAudioState;
}

}  // namespace magbeads
