/*
 * Ends a won level and decides what the player sees next. PublisherGameComplete is the entry
 * point: it checks the win, pays the coins and brings up the complete panel, then moves the saved
 * level position and either leaves the stage to a bonus level offer or goes on to the gift
 * progress or the next-level controls. Saved values and members such as EarnedCoins and
 * levelComplete carry the result forward, so the order of these steps matters. The tweens started
 * here need the tween manager and are skipped without it, while texts, coins and saved values
 * still update.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "board/BoardController.h"
#include "board/MagTubeController.h"
#include "game/GameManager.h"
#include "platform/components/Tweens.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

namespace magbeads {

namespace {
constexpr float kPanelFadeDuration = 0.5f;
constexpr float kWinTextPopDuration = 1;
constexpr float kWinTextFadeDuration = 0.25f;
constexpr float kTabletScale = 0.5f;
constexpr float kBonusOfferDelay = 1;
constexpr float kStarScale = 3;
constexpr float kStarGrowDuration = 0.25f;
constexpr float kStarShrinkDuration = 0.5f;

engine::Vec3 Uniform(float s) {
    return {s, s, s};
}

// Fades an image in from transparent to the colour it has now.
void FadeInToOwnColor(engine::TweenManager& tweens, engine::Image& image, float duration) {
    // The colour has to be copied before its alpha is cleared, because the copy is the target the
    // tween runs to.
    engine::Color authored = image.color;
    image.color.a = 0;
    engine::Tweens::Color(tweens, image, authored, duration).SetEase(engine::Ease::InOutQuad);
}
}  // namespace

// The sum is made in 64 bits, where adding two 32-bit values cannot overflow, and is then clamped:
// 2147483647 plus 1 stays 2147483647 instead of wrapping to a negative count.
std::int32_t GameManager::SaturatingAdd(std::int32_t a, std::int64_t b) {
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(sum);
}

// LoadLevel raises levelLoadCount, so a completion reported for an earlier load no longer matches.
// Without a match the beads that are home are counted afresh, and a level with no beads counts as
// won.
bool GameManager::LevelInPlayIsWon() const {
    // A completion callback that outlives its level (a reload came between the win and the
    // callback) is refused; a bead bouncing out after the win reported does not undo it.
    return completionReportedForLoad == levelLoadCount || balls.empty() ||
           CalculatedNumberOfBallsHome() >= static_cast<int>(balls.size());
}

void GameManager::PublisherGameComplete() {
    // levelComplete stays set until LoadLevel clears it, so a second call for the same level
    // returns here and the coins are paid once.
    if (levelComplete || !LevelInPlayIsWon())
        return;
    gameInProgress = false;
    levelComplete = true;
    skipBonusRewardPending = false;
    loseGiftPending = false;

    ShowWinText();
    // The reward depends on the level number, which AdvanceSavedLevelPosition changes when the
    // last level wraps to the first, so it is worked out before that call.
    winnings = GetLevelWinCoinCount();
    SetText(WinCoinCount, "+" + std::to_string(winnings));
    // AddCoinWinnings overwrites EarnedCoins, so the old total is kept here to give FlyWonCoins
    // both ends of the change.
    const int before = EarnedCoins;
    AddCoinWinnings(winnings);
    FlyWonCoins(before, EarnedCoins);
    // This may save one past the last text; ShowWinText turns that back to 0 on the next win.
    WriteSaved(SavedKeys::WinTextIndex, currentWinTextIndex + 1);

    ShowLevelCompletePanel();
    // A bonus level leaves the saved position alone. When an offer is due the method stops here,
    // so neither the gift progress nor the next-level controls are started alongside it.
    if (!playingBonusLevel && AdvanceSavedLevelPosition())
        return;
    if (GetListOfUnacquiredSkinIDs().empty()) {
        ShowNextLevelControls(false);
        return;
    }
    StartGiftProgress();
}

void GameManager::ShowWinText() {
    int count = static_cast<int>(WinTexts.size());
    currentWinTextIndex = ReadSaved(SavedKeys::WinTextIndex);
    // With 4 texts a saved 4 becomes 0, so the texts rotate. An empty list also gives 0 and leaves
    // the label as it was.
    if (currentWinTextIndex < 0 || currentWinTextIndex >= count)
        currentWinTextIndex = 0;
    if (count > 0)
        SetText(WinText, WinTexts[currentWinTextIndex]);
}

void GameManager::ShowLevelCompletePanel() {
    engine::TweenManager* tweens = Tweens();
    if (MagTubeController* tube = magTube.Get())
        tube->GetObject().SetActive(false);
    SetShown(GameCompletePanel, true);
    if (const engine::RectTransform* panel = GameCompletePanel.Get()) {
        engine::Image* image = panel->GetObject().GetComponent<engine::Image>();
        if (image != nullptr && tweens != nullptr)
            FadeInToOwnColor(*tweens, *image, kPanelFadeDuration);
    }

    // These are reset on each win, so nothing shown by the previous level's ending remains on the
    // panel.
    SetShown(Sunrays, false);
    SetShown(BonusLevel10xButton, false);
    SetShown(SkipBonusLevelRewardText, false);
    SetShown(GiftSkinImageContainer, false);
    SetShown(GiftBackground, false);
    SetShown(GiftFill, false);
    SetShown(GoToNextButton, false);
    SetShown(GetTheGiftButton, false);
    SetShown(LoseTheGiftText, false);
    SetShown(WinText, true);

    const bool tablet = screenIsTabletAspect();
    if (engine::Text* text = WinText.Get(); text != nullptr && tweens != nullptr) {
        engine::Transform& t = text->GetTransform();
        // A scale tween still running on this transform would compete with the new one for the
        // same value, so it is stopped before the scale is set to 0.
        tweens->Kill(&t);
        t.SetLocalScale(Uniform(0));
        engine::Tweens::Scale(*tweens, t, Uniform(tablet ? kTabletScale : 1), kWinTextPopDuration)
            .SetEase(engine::Ease::OutElastic);
        text->color.a = 0;
        engine::Tweens::Fade(*tweens, *text, 1, kWinTextFadeDuration).SetEase(engine::Ease::InQuad);
    }

    for (const UIButtonConfig& config : uiButtonConfigs)
        SetShown(config.buttonConfigPanel, false);
    if (tablet) {
        if (engine::Image* next = GoToNextButton.Get())
            next->GetTransform().SetLocalScale(Uniform(kTabletScale));
    }
    if (BoardController* b = board.Get())
        b->HideCountTexts();
}

bool GameManager::AdvanceSavedLevelPosition() {
    const int levelCount = static_cast<int>(levels.size());
    const std::int32_t cur = ReadSaved(SavedKeys::CurrentLevel);
    // Taken before the wrap below, so the last level is tested under its own number. With an offer
    // every 5 levels, a saved 4 gives n = 5 and an offer is due.
    const std::int32_t n = SaturatingAdd(cur, 1);
    if (cur < levelCount - 1) {
        WriteSaved(SavedKeys::CurrentLevel, cur + 1);
    } else {
        // Starts a new pass: with 50 levels, a saved 49 goes back to 0 and the pass count rises by
        // one, so the first level is then numbered 51 rather than 1.
        currentLevelIndex = 0;
        WriteSaved(SavedKeys::CurrentLevel, 0);
        completeGameIterationCount = SaturatingAdd(completeGameIterationCount, 1);
        WriteSaved(SavedKeys::GameIterationCount, completeGameIterationCount);
    }
    const bool offerDue = (showBonusLevelEveryNLevels > 0 && n % showBonusLevelEveryNLevels == 0) ||
                          InsertBonusLevelAtLevel(n);
    if (offerDue)
        DelayedCall(kBonusOfferDelay, &GameManager::ShowBonusLevelOffer);
    return offerDue;
}

int GameManager::GetLevelWinCoinCount() const {
    if (playingBonusLevel)
        return BonusLevelRewardCoinCount;
    const int k = static_cast<int>(LevelRewardVariation.size());
    const int level = GetUserFacingLevelNumber();
    // The variations repeat in a cycle: with 3 entries, level 7 takes entry 1. Adding k before the
    // second remainder keeps the index in range even for a negative level number.
    const int extra = k > 0 ? LevelRewardVariation[((level % k) + k) % k] : 0;
    return SaturatingAdd(BaseLevelRewardCoinCount, extra);
}

void GameManager::AddCoinWinnings(int wonCount) {
    // The saved total is the base, not the member, so a member out of step with the store is put
    // right here.
    EarnedCoins = SaturatingAdd(ReadSaved(SavedKeys::EarnedCoins), wonCount);
    WriteSaved(SavedKeys::EarnedCoins, EarnedCoins);
    SetText(HudCoinCountText, std::to_string(EarnedCoins));
    SetText(skinsUiCoinCountText, std::to_string(EarnedCoins));
    RefreshSkinsUI(false);
}

bool GameManager::InsertBonusLevelAtLevel(int levelNumber) const {
    if (completeGameIterationCount != 0)
        return false;
    return std::find(insertBonusLevelsAt.begin(), insertBonusLevelsAt.end(), levelNumber) !=
           insertBonusLevelsAt.end();
}

void GameManager::CheckAppRater() {
    // This number runs on across passes, so level 3 of a second pass through 50 levels is 53 and
    // does not match a listed 3.
    const int level = GetUserFacingLevelNumber();
    const auto& listed = RateOnCompletionOfTheseLevels;
    if (std::find(listed.begin(), listed.end(), level) == listed.end())
        return;
    if (engine::Publisher* publisher = GetPublisher())
        publisher->RequestRating();
}

void GameManager::SpinAndScaleGoldStars(float spinDuration, float delay, bool hideBigStar) {
    SetShown(BigStar, hideBigStar);
    engine::TweenManager* tweens = Tweens();
    if (tweens == nullptr)
        return;
    const size_t count = GoldStars.size();
    for (size_t k = 0; k < count; ++k) {
        // Stars start from the end of the list: with 5 stars and a delay of 0.1, entry 4 starts at
        // once and entry 3 after 0.1 seconds. A missing star still uses up its time slot.
        engine::RectTransform* star = GoldStars[count - 1 - k].Get();
        if (star == nullptr)
            continue;
        const float start = static_cast<float>(k) * delay;
        star->GetObject().SetActive(true);
        engine::Transform* t = &star->GetTransform();
        tweens
            ->RotateBy(
                engine::Tweens::Of(*t), [t] { return t->LocalRotation(); },
                [t](engine::Quat q) { t->SetLocalRotation(q); }, {0, 0, 1}, 360, spinDuration)
            .SetDelay(start)
            .SetEase(engine::Ease::InOutQuad);
        engine::Tweens::Scale(*tweens, *t, Uniform(kStarScale), kStarGrowDuration)
            .SetDelay(start)
            .SetEase(engine::Ease::InQuad)
            .OnComplete([tweens, handle = engine::Handle<engine::RectTransform>(star)] {
                // The star may be gone by the time the growth ends, so it is looked up again
                // through the handle before it shrinks back to normal size.
                if (engine::RectTransform* s = handle.Get()) {
                    engine::Tweens::Scale(*tweens, s->GetTransform(), Uniform(1),
                                          kStarShrinkDuration)
                        .SetEase(engine::Ease::OutQuad);
                }
            });
    }
}

}  // namespace magbeads
