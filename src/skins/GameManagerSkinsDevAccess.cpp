// The developer gesture: a sequence of long presses on hidden touch areas grants every pack.

#include <algorithm>

#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/sdk/Haptics.h"
#include "skins/SkinSelectButtonController.h"

namespace magbeads {

namespace {
// The area expected next, or -1 once the whole sequence has been pressed.
int ExpectedArea(const std::vector<int>& sequence, int count) {
    if (count < 0 || count >= static_cast<int>(sequence.size()))
        return -1;
    return sequence[count];
}
}  // namespace

void GameManager::OnSkinDevAccessTouchStart(int uiItemNumber) {
    const int expected = ExpectedArea(skinDevAccessSequence, skinDevAccessTouchCount);
    if (expected >= 0 && uiItemNumber == expected)
        skinDevAccessTouchStartTime = static_cast<float>(GetScene().time.time);
}

void GameManager::OnSkinDevAccessTouchStop(int uiItemNumber) {
    const float now = static_cast<float>(GetScene().time.time);
    const int expected = ExpectedArea(skinDevAccessSequence, skinDevAccessTouchCount);
    const bool inSequence = std::find(skinDevAccessSequence.begin(), skinDevAccessSequence.end(),
                                      uiItemNumber) != skinDevAccessSequence.end();
    const bool heldLongEnough = skinDevAccessTouchStartTime > 0 &&
                                now >= skinDevAccessTouchStartTime + skinDevAccessTouchDuration;
    const bool nextInLine = heldLongEnough && expected >= 0 && uiItemNumber == expected;
    if (nextInLine) {
        ++skinDevAccessTouchCount;
        if (skinDevAccessTouchCount == static_cast<int>(skinDevAccessSequence.size()))
            GrantEverySkinForDevelopers();
    } else if (!heldLongEnough || inSequence) {
        // A short hold, or a held area out of turn, starts the sequence over.
        skinDevAccessTouchCount = 0;
    }
    skinDevAccessTouchStartTime = 0;
}

void GameManager::GrantEverySkinForDevelopers() {
    if (enableHaptic) {
        if (engine::Haptics* haptics = GetHaptics())
            haptics->Play(engine::HapticPreset::LightImpact);
    }
    for (const auto& handle : skinSelectButtons) {
        SkinSelectButtonController* button = handle.Get();
        if (button != nullptr && button->buttonState != ButtonState::ComingSoon)
            button->AquireThisSkin();
    }
    RefreshSkinsUI(true);
}

}  // namespace magbeads
