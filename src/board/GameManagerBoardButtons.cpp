/*
 * Turns colour button taps into a tube colour or skin, and places the beacons that point out the
 * last stray beads. The six tap handlers share one path: check the entry, set the tube, then move
 * the selection marker and play a haptic. Beacons are placed from scratch by `ShowBeacons`, which
 * hides them all before lighting any; `RefreshBeacons` repeats that on a scene-time interval while
 * no finger is down.
 */
#include "board/BallController.h"
#include "board/BeaconController.h"
#include "board/BoardController.h"
#include "board/MagTubeController.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/sdk/Haptics.h"

namespace magbeads {

namespace {
// Seconds of scene time between two placements of the beacons.
constexpr double kBeaconRefreshInterval = 0.5;

// Switches the tube to entry `i` of the level's final list and marks button `i`.
void TapColorButton(GameManager& gm, int i) {
    const bool skin = gm.skinMode == SkinMode::Skin;
    const size_t entries = skin ? gm.finalSkinIdsInLevel.size() : gm.finalColorsInLevel.size();
    // The sign test comes first, as a negative `i` cast to `size_t` would become huge. In a level
    // with 3 entries, buttons of index 3 to 5 stop here, without moving the marker or giving a
    // haptic.
    if (i < 0 || static_cast<size_t>(i) >= entries)
        return;
    if (MagTubeController* tube = gm.magTube.Get()) {
        if (skin)
            tube->SetMagTubeSkin(gm.GetSkinObjectOfSkinId(gm.finalSkinIdsInLevel[i]));
        else
            tube->SetMagTubeColor(gm.finalColorsInLevel[i]);
    }
    gm.UpdateSelectedButton(i);
}

engine::RectTransform* RectOf(const engine::Image* image) {
    return image ? image->GetObject().GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void GameManager::OnButton1Tapped() {
    TapColorButton(*this, 0);
}
void GameManager::OnButton2Tapped() {
    TapColorButton(*this, 1);
}
void GameManager::OnButton3Tapped() {
    TapColorButton(*this, 2);
}
void GameManager::OnButton4Tapped() {
    TapColorButton(*this, 3);
}
void GameManager::OnButton5Tapped() {
    TapColorButton(*this, 4);
}
void GameManager::OnButton6Tapped() {
    TapColorButton(*this, 5);
}

// A missing marker, button or configuration skips only the move; the haptic depends on
// `enableHaptic` alone.
void GameManager::UpdateSelectedButton(int buttonIndex) {
    if (currentUiButtonConfigID >= 0 &&
        currentUiButtonConfigID < static_cast<int>(uiButtonConfigs.size())) {
        const UIButtonConfig& config = uiButtonConfigs[currentUiButtonConfigID];
        engine::RectTransform* marker = RectOf(config.SelectedButtonImage.Get());
        engine::RectTransform* button =
            buttonIndex >= 0 && buttonIndex < static_cast<int>(config.buttons.size())
                ? RectOf(config.buttons[buttonIndex].Get())
                : nullptr;
        if (marker != nullptr && button != nullptr)
            marker->anchoredPosition = button->anchoredPosition;
    }
    if (enableHaptic) {
        if (engine::Haptics* haptics = GetHaptics())
            haptics->Play(engine::HapticPreset::LightImpact);
    }
}

void GameManager::ShowBeacons() {
    const BoardController* b = board.Get();
    if (!enableLastBeadShine ||
        static_cast<int>(balls.size()) < minimumTotalBallCountToEnableBeadShine ||
        (b != nullptr && b->rotating))
        return;
    // The loop below only switches beacons on, so one whose bead has since come home must be
    // darkened here first.
    HideBeacons();
    // With 40 beads and `numberOfBeadsToShine` at 3, 37 home leaves 3 and the beacons light; 36
    // home leaves 4 and they stay hidden.
    if (static_cast<int>(balls.size()) - totalBallsHome > numberOfBeadsToShine)
        return;
    size_t beacon = 0;
    for (const auto& handle : balls) {
        if (beacon >= beacons.size())
            break;
        const BallController* ball = handle.Get();
        // A captured bead still counts as outside in the test above, but gets no beacon since the
        // tube is holding it.
        if (ball == nullptr || ball->isHome || ball->captured)
            continue;
        BeaconController* marker = beacons[beacon].Get();
        ++beacon;
        if (marker == nullptr)
            continue;
        marker->GetObject().SetActive(true);
        // The enum value doubles as the index into `ballColorSchemes`; a value past its end gives
        // a white beacon.
        auto scheme = static_cast<size_t>(ball->ballColor);
        engine::Color color = scheme < ballColorSchemes.size()
                                  ? ballColorSchemes[scheme].SpriteColor
                                  : engine::Color::White();
        marker->SetBeaconAtPosition(color, ball->GetTransform().Position());
    }
}

void GameManager::RefreshBeacons() {
    const double now = GetScene().time.time;
    // A touch hides the beacons (the tube does that); they come back once the finger lifts.
    if (!enableLastBeadShine || !gameInProgress || now < nextBeaconRefreshTime ||
        GetScene().input.GetMouseButton())
        return;
    // The time moves on only when a placement is made. After one at 10.0 s the next is due at
    // 10.5; if a finger is down until 12.0, the first call after it lifts places them at once.
    nextBeaconRefreshTime = now + kBeaconRefreshInterval;
    ShowBeacons();
}

void GameManager::HideBeacons() {
    for (const auto& handle : beacons) {
        if (BeaconController* beacon = handle.Get())
            beacon->GetObject().SetActive(false);
    }
}

}  // namespace magbeads
