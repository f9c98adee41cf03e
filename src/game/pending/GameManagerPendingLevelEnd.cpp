// Stand-in bodies so the game links while the level end, rewards and SDK notifications is written.
// Each does the least the flow needs (or nothing). Whoever implements one of these deletes it here;
// delete the file once it is empty.

#include "game/GameManager.h"

namespace magbeads {

void GameManager::GoToNextLevel() {}
void GameManager::PlayBonusLevelButton() {}
void GameManager::SkipBonusLevelButton() {}
void GameManager::ShowRewardAdForBonusLevel() {}
void GameManager::ShowRewardAdForLevelSkip() {}
void GameManager::OnGetTheGiftButtonPressed() {}
void GameManager::OnLoseTheGiftButtonPressed() {}
void GameManager::OnReward(const std::string& /*placement*/) {}
void GameManager::RewardedVideoOnAdClosedEvent(const engine::RewardedVideoAdInfo& /*adInfo*/) {}

}  // namespace magbeads
