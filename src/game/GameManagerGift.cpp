/*
 * Runs the gift meter at the end of a level. A tween raises the shown percentage from the saved
 * value by a random step, and its completion either saves the new percentage or, at a full meter,
 * offers the gift. Taking the gift starts a rewarded video, while declining goes to the publisher
 * and finishes in a callback. The completion reads the result back from the fill image, so the
 * update has to have written it there first.
 */
#include <cmath>
#include <string>

#include "game/GameManager.h"
#include "platform/components/Tweens.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

namespace magbeads {

namespace {
constexpr float kFillDelay = 0.5f;
constexpr float kFillDuration = 1.5f;
constexpr float kPopDuration = 1;
constexpr float kFull = 100;

engine::Vec3 Uniform(float s) {
    return {s, s, s};
}

// A percentage rounded to a whole number, halves to the even neighbour.
int RoundPercent(float value) {
    return static_cast<int>(std::nearbyint(value));
}
}  // namespace

void GameManager::StartGiftProgress() {
    const std::int32_t stored = ReadSaved(SavedKeys::GiftRevealProgress);
    currentGiftRevealProgress = stored;
    const int increment =
        GetScene().random.Range(minGiftRevealPerLevelProgress, maxGiftRevealPerLevelProgress);
    SetShown(Sunrays, true);
    SetShown(GiftBackground, true);
    SetShown(GiftFill, true);
    if (engine::Image* fill = GiftFill.Get())
        fill->fillAmount = static_cast<float>(stored) / kFull;

    engine::TweenManager* tweens = Tweens();
    if (tweens == nullptr)
        return;
    // The tween callbacks hold a handle, not `this`, so each run checks that the manager still
    // exists.
    engine::Handle<GameManager> self(this);
    const float from = static_cast<float>(stored);
    // The target may pass 100: 90 stored plus a step of 20 tweens to 110, and UpdateGiftProgress
    // holds the display at 100% for the rest.
    const float to = static_cast<float>(SaturatingAdd(stored, increment));
    tweens
        ->FromTo<float>(
            engine::Tweens::Of(*this),
            [self](float value) {
                if (GameManager* gm = self.Get())
                    gm->UpdateGiftProgress(value);
            },
            from, to, kFillDuration)
        .SetDelay(kFillDelay)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([self] {
            if (GameManager* gm = self.Get())
                gm->CompleteGiftProgress();
        });
}

void GameManager::UpdateGiftProgress(float val) {
    engine::Text* text = GiftPercentageText.Get();
    // The old text is kept so that the tick sounds when the shown number changes, not on each
    // tween step.
    const std::string before = text ? text->text : std::string();
    std::string now;
    if (val < kFull) {
        if (engine::Image* fill = GiftFill.Get())
            fill->fillAmount = val / kFull;
        now = std::to_string(RoundPercent(val)) + "%";
    } else {
        if (engine::Image* fill = GiftFill.Get())
            fill->fillAmount = 1;
        now = "100%";
    }
    SetText(GiftPercentageText, now);
    if (now != before)
        PlayAudioCounterTick();
}

void GameManager::CompleteGiftProgress() {
    // The level end was left (a reload from the skin screen) before the meter finished.
    if (!levelComplete)
        return;
    engine::Image* fill = GiftFill.Get();
    const float f = fill ? fill->fillAmount : 0;
    // The exact comparison works because UpdateGiftProgress assigns 1 itself at 100 or more. A
    // missing image counts as 0 and leaves here, so `fill` is not null below.
    if (f != 1) {
        currentGiftRevealProgress = RoundPercent(f * kFull);
        WriteSaved(SavedKeys::GiftRevealProgress, currentGiftRevealProgress);
        ShowNextLevelControls(false);
        return;
    }

    SetShown(GiftBackground, false);
    const bool tablet = screenIsTabletAspect();
    engine::Transform& t = fill->GetTransform();
    t.SetLocalScale(Uniform(tablet ? 0 : 0.5f));
    if (engine::TweenManager* tweens = Tweens()) {
        engine::Tweens::Scale(*tweens, t, Uniform(tablet ? 0.6f : 1), kPopDuration)
            .SetEase(engine::Ease::OutElastic);
    }
    SetShown(GetTheGiftButton, true);
    RestartPulseOf(GetTheGiftButton.Get());
    SetShown(LoseTheGiftText, true);
    WriteSaved(SavedKeys::GiftRevealProgress, 0);
}

void GameManager::OnGetTheGiftButtonPressed() {
    if (!LevelEndTakesChoices())
        return;
    // The offer is taken down first, so neither of its controls is left for a second tap while the
    // video runs.
    StopPulseOf(GetTheGiftButton.Get());
    SetShown(GetTheGiftButton, false);
    SetShown(LoseTheGiftText, false);
    if (!isRewardedVideoAvailable()) {
        GoToNextLevel();
        return;
    }
    StartRewardedVideo("gift", "Gift");
}

void GameManager::OnLoseTheGiftButtonPressed() {
    if (!LevelEndTakesChoices() || loseGiftPending)
        return;
    // Set before the publisher is called, so that a callback arriving at once is accepted while a
    // second tap is refused.
    loseGiftPending = true;
    if (engine::Publisher* publisher = GetPublisher()) {
        publisher->RewardedVideoMissed(Callback("OnLoseTheGiftButtonPressedPublisher",
                                                &GameManager::OnLoseTheGiftButtonPressedPublisher));
    }
}

void GameManager::OnLoseTheGiftButtonPressedPublisher() {
    if (!loseGiftPending || !levelComplete)
        return;
    loseGiftPending = false;
    StopPulseOf(GetTheGiftButton.Get());
    SetShown(GetTheGiftButton, false);
    SetShown(LoseTheGiftText, false);
    SetText(GiftPercentageText, "Lost");
    ShowNextLevelControls(false);
}

}  // namespace magbeads
