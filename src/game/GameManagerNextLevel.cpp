/*
 * Leads the player out of a finished level: it shows a plain continue button or an offer of ten
 * times the coins, slides the bonus-level offer in and out, and loads what comes next. Both ways
 * forward run Reset and then LoadLevel, which chooses from saved values, so a request for a bonus
 * level must be saved before them. Taps and callbacks are checked against `levelComplete`, which
 * the load clears.
 */
#include <cstdint>
#include <string>

#include "game/GameManager.h"
#include "platform/components/Tweens.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

namespace magbeads {

namespace {
constexpr int kTenTimes = 10;
constexpr float kBonusButtonStartY = -200;
constexpr float kDeclineFadeDelay = 0.75f;
constexpr float kDeclineFadeDuration = 1;
constexpr float kOfferSlideDuration = 0.25f;
constexpr float kPlayBonusGuardSeconds = 3;
}  // namespace

void GameManager::ShowNextLevelControls(bool disableRV) {
    if (!levelComplete)
        return;
    // Held in 64 bits so that ten times the amount cannot overflow: 300000000 coins show as
    // 3000000000, which is more than an int holds.
    const std::int64_t base = playingBonusLevel ? BonusLevelRewardCoinCount : winnings;
    SetText(BonusLevel10xButtonCoinCount, std::to_string(kTenTimes * base));
    SetText(SkipBonusLevelRewardText, playingBonusLevel ? "Skip Bonus Reward" : "Tap to Continue");

    // The offer needs a video that can be shown. The gift reward passes true, since a video was
    // just watched, and gets the plain button.
    if (disableRV || !isRewardedVideoAvailable()) {
        SetShown(GoToNextButton, true);
    } else {
        ShowTenTimesOffer();
    }
    if (!playingBonusLevel)
        CheckAppRater();
}

void GameManager::ShowTenTimesOffer() {
    engine::TweenManager* tweens = Tweens();
    if (engine::RectTransform* button = BonusLevel10xButton.Get()) {
        // Read before the button is moved to its start below, because this is where the slide
        // ends.
        const float restingY = button->anchoredPosition.y;
        button->GetObject().SetActive(true);
        button->anchoredPosition.y = kBonusButtonStartY;
        RestartPulseOf(button);
        if (tweens != nullptr) {
            engine::Vec2 to{button->anchoredPosition.x, restingY};
            engine::Tweens::AnchorPos(*tweens, *button, to, BonusButtonEaseDuration)
                .SetEase(BonusButtonEaseIn);
        }
    }
    if (engine::Text* decline = SkipBonusLevelRewardText.Get()) {
        const float alpha = decline->color.a;
        decline->GetObject().SetActive(true);
        decline->color.a = 0;
        if (tweens != nullptr) {
            // With the delay of 0.75 seconds and a fade of 1 second, the text is fully visible
            // after 1.75 seconds.
            engine::Tweens::Fade(*tweens, *decline, alpha, kDeclineFadeDuration)
                .SetDelay(kDeclineFadeDelay)
                .SetEase(engine::Ease::InOutQuad);
        }
    }
}

// Choices are refused while a video is pending, so a tap cannot leave the level before that video
// is settled.
bool GameManager::LevelEndTakesChoices() const {
    return levelComplete && !rewardedVideoPending;
}

void GameManager::GoToNextLevel() {
    // The reload clears `levelComplete`, so a second tap or a repeated callback finds nothing
    // to leave.
    if (!LevelEndTakesChoices())
        return;
    SetShown(GoToNextButton, false);
    Reset();
    LoadLevel();
}

void GameManager::ShowBonusLevelOffer() {
    // This runs from a delayed call after the win, and the level may have been left in the
    // meantime.
    if (!levelComplete)
        return;
    engine::RectTransform* offer = BonusLevelOfferPanel.Get();
    if (offer == nullptr) {
        // A scene without the offer still has to let the player go on.
        ShowNextLevelControls(false);
        return;
    }
    engine::TweenManager* tweens = Tweens();
    // A slide still running on the panel would pull it away from the start position set next.
    if (tweens != nullptr)
        tweens->Kill(offer);
    if (const engine::RectTransform* start = BonusLevelOfferPanelStartPosition.Get())
        offer->anchoredPosition = start->anchoredPosition;
    if (tweens != nullptr) {
        engine::Tweens::AnchorPos(*tweens, *offer, {0, 0}, kOfferSlideDuration)
            .SetEase(engine::Ease::OutQuad);
    }
}

void GameManager::SlideBonusLevelOfferOut() {
    engine::RectTransform* offer = BonusLevelOfferPanel.Get();
    engine::TweenManager* tweens = Tweens();
    if (offer == nullptr || tweens == nullptr)
        return;
    tweens->Kill(offer);
    if (const engine::RectTransform* end = BonusLevelOfferPanelEndPosition.Get()) {
        engine::Tweens::AnchorPos(*tweens, *offer, end->anchoredPosition, kOfferSlideDuration)
            .SetEase(engine::Ease::InQuad);
    }
}

void GameManager::PlayBonusLevelButton() {
    if (playBonusLevelButtonPressed || !LevelEndTakesChoices())
        return;
    playBonusLevelButtonPressed = true;
    SlideBonusLevelOfferOut();
    // Saved before the load, because ChooseLevel reads the request there.
    WriteSaved(SavedKeys::PlayBonusLevel, 1);
    Reset();
    LoadLevel();
    // The press flag outlives the load and is lifted three seconds later; until then further
    // presses are ignored.
    DelayedCall(kPlayBonusGuardSeconds, &GameManager::ReleasePlayBonusLevelButton);
}

void GameManager::ReleasePlayBonusLevelButton() {
    playBonusLevelButtonPressed = false;
}

void GameManager::SkipBonusLevelButton() {
    if (!LevelEndTakesChoices() || skipBonusRewardPending)
        return;
    // Set before the publisher is called, so that a callback arriving at once is accepted and a
    // second tap is refused.
    skipBonusRewardPending = true;
    if (engine::Publisher* publisher = GetPublisher()) {
        publisher->RewardedVideoMissed(
            Callback("SkipBonusLevelButtonPublisher", &GameManager::SkipBonusLevelButtonPublisher));
    }
}

void GameManager::SkipBonusLevelButtonPublisher() {
    if (!skipBonusRewardPending || !levelComplete)
        return;
    skipBonusRewardPending = false;
    SetShown(BonusLevel10xButton, false);
    SetShown(SkipBonusLevelRewardText, false);
    if (playingBonusLevel)
        SlideBonusLevelOfferOut();
    // GoToNextLevel checks again and stays on this level while a video is pending.
    GoToNextLevel();
}

}  // namespace magbeads
