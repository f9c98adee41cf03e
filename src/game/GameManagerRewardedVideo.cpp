/*
 * Shows rewarded videos and settles what they pay. A type string records what the video is for,
 * the reward event marks it as earned, and a closing event passes the result to the handler for
 * that type. Closing can be reported through two events, and `rewardedVideoPending` lets just the
 * first of them settle the video. Game time is stopped when a video starts and runs again when it
 * closes. A level skip also goes through the publisher before and after the video, and the saved
 * position moves after the second answer.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "game/GameManager.h"
#include "platform/core/Scene.h"

namespace magbeads {

namespace {
// The win has already paid the coins once, so nine more make ten: 50 paid plus 450 gives 500.
constexpr int kExtraTimes = 9;
// The publishing SDK's ad unit whose closing settles a rewarded video.
constexpr std::string_view kRewardedVideoAdUnit = "RewardedVideo";

engine::DesignEventFields FirstField(std::string value) {
    engine::DesignEventFields fields;
    fields[0] = std::move(value);
    return fields;
}

// The level name the skip's notifications carry: "level" followed by the number.
std::string SkipLevelName(int level) {
    return "level" + std::to_string(level);
}
}  // namespace

bool GameManager::isRewardedVideoAvailable() {
    if (!publisherApiInitialized)
        return false;
    engine::Publisher* publisher = GetPublisher();
    return publisher != nullptr && publisher->IsRewardedVideoAvailable();
}

void GameManager::StartRewardedVideo(const char* type, const std::string& placement) {
    // Returning here keeps the type of the video that is showing from being overwritten.
    if (rewardedVideoPending)
        return;
    // Has to be set before ShowRewardedVideo, which settles at once when no video is available and
    // picks the handler by this type.
    rewardedVideoType = type;
    GetScene().time.timeScale = 0;
    ShowRewardedVideo(placement);
}

void GameManager::ShowRewardedVideo(const std::string& placement) {
    if (rewardedVideoPending)
        return;
    // A reward left from an earlier video must not count for this one.
    rewardVideoCompleted = false;
    engine::Publisher* publisher = GetPublisher();
    if (publisher == nullptr || !publisher->IsRewardedVideoAvailable()) {
        // The video went away since the caller's check: settle it as not watched, which also
        // gives the game its time back.
        RewardVideoFinalResponseEvent(false);
        return;
    }
    GetScene().time.timeScale = 0;
    // Set before the video is requested, because reward and closing events are ignored without it.
    rewardedVideoPending = true;
    publisher->ShowRewardedVideo(placement);
}

void GameManager::OnReward(const std::string& /*placement*/) {
    // Just marks the reward. The payout waits for the closing event, and a reward with no video
    // pending is dropped.
    if (rewardedVideoPending)
        rewardVideoCompleted = true;
}

void GameManager::RewardedVideoOnAdClosedEvent(const engine::RewardedVideoAdInfo& /*adInfo*/) {
    GetScene().time.timeScale = 1;
    SettleRewardedVideo();
}

void GameManager::RewardVideoAdClosed(const std::string& adUnit) {
    // Time starts again whichever ad unit closed, but a unit other than the rewarded one settles
    // nothing.
    GetScene().time.timeScale = 1;
    if (adUnit == kRewardedVideoAdUnit)
        SettleRewardedVideo();
}

void GameManager::SettleRewardedVideo() {
    // One settlement per video shown; a closed event with none showing is ignored.
    if (!rewardedVideoPending)
        return;
    // Cleared before the result is handled: GoToNextLevel and OnLoseTheGiftButtonPressed refuse to
    // act while a video is pending.
    rewardedVideoPending = false;
    RewardVideoFinalResponseEvent(rewardVideoCompleted);
}

void GameManager::RewardVideoFinalResponseEvent(bool rewardGiven) {
    // Needed for the path from ShowRewardedVideo that settles without a closing event; after a
    // closing event time is already running.
    GetScene().time.timeScale = 1;
    if (EnableDebugText) {
        WriteToDebugText(std::string("RewardVideoFinalResponseEvent called... rewardGiven: ") +
                         (rewardGiven ? "True" : "False"));
    }
    if (rewardedVideoType == "bonus") {
        RewardVideoForBonusLevelComplete(rewardGiven);
    } else if (rewardedVideoType == "skip") {
        RewardVideoForLevelSkipComplete(rewardGiven);
    } else if (rewardedVideoType == "coins") {
        watchRVButtonInProgress = false;
        if (rewardGiven)
            GiveCoinVideoReward();
    } else if (rewardedVideoType == "gift") {
        watchRVButtonInProgress = false;
        // A gift video that earned no reward takes the same path as declining the gift.
        if (rewardGiven)
            GiveGiftReward();
        else
            OnLoseTheGiftButtonPressed();
    }
}

void GameManager::GiveCoinVideoReward() {
    AddCoinWinnings(WatchRVRewardAmount);
    RefreshSkinsUI(true);
    StopPulseOf(skinsUiWatchRVButton.Get());
    WriteSaved(SavedKeys::CoinRvCount, SaturatingAdd(ReadSaved(SavedKeys::CoinRvCount), 1));
    if (engine::Publisher* publisher = GetPublisher())
        publisher->DesignEvent("RewardVideoWatched", FirstField("GetCoins"));
}

void GameManager::GiveGiftReward() {
    const int id = GetRandomUnacquiredSkinID();
    // An id of 0 or one past the list gives no skin, so pack 0 is not handed out; the player still
    // gets the controls below.
    if (id > 0 && id < static_cast<int>(skinPacks.size())) {
        SetShown(GiftBackground, false);
        SetShown(GiftFill, false);
        SetShown(GiftSkinImageContainer, true);
        if (engine::Image* icon = GiftSkinImage.Get())
            icon->sprite = skinPacks[id].packIcon;
        // The skin is stored as owned and current before OnSkinSelected runs, and the skin screen
        // is refreshed after all of it is saved.
        WriteSaved(SavedKeys::SkinAcquired(id), 1);
        WriteSaved(SavedKeys::CurrentSkinID, id);
        WriteSaved(SavedKeys::SkinPrevSelected(id), 1);
        OnSkinSelected(id);
        WriteSaved(SavedKeys::GiftRvSkinAcquiredCount,
                   SaturatingAdd(ReadSaved(SavedKeys::GiftRvSkinAcquiredCount), 1));
        if (engine::Publisher* publisher = GetPublisher())
            publisher->DesignEvent("RewardVideoWatched", FirstField("GetGift"));
        RefreshSkinsUI(false);
    }
    // Passing true leaves out the offer of a further video straight after this one.
    ShowNextLevelControls(true);
}

// ---- Ten times the level's coins ---------------------------------------------------------

void GameManager::ShowRewardAdForBonusLevel() {
    if (!LevelEndTakesChoices())
        return;
    StopPulseOf(BonusLevel10xButton.Get());
    SetShown(BonusLevel10xButton, false);
    SetShown(SkipBonusLevelRewardText, false);
    // The video may have gone since the button appeared; the player then moves on with the coins
    // already paid.
    if (!isRewardedVideoAvailable()) {
        GoToNextLevel();
        return;
    }
    StartRewardedVideo("bonus", "Get_10x");
}

void GameManager::RewardVideoForBonusLevelComplete(bool isCompleted) {
    if (!isCompleted) {
        GoToNextLevel();
        return;
    }
    // The reload clears `levelComplete`: a repeated settlement pays nothing more.
    if (!levelComplete)
        return;
    const std::int64_t levelCoins =
        playingBonusLevel ? BonusLevelRewardCoinCount : GetLevelWinCoinCount();
    // Multiplied in 64 bits and clamped because AddCoinWinnings takes an int: 9 times 300000000 is
    // 2700000000, which is cut to 2147483647.
    const std::int64_t extra = std::clamp<std::int64_t>(
        kExtraTimes * levelCoins, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // Paid and saved before the load, since LoadLevel reads the balance back from the saved value.
    AddCoinWinnings(static_cast<int>(extra));
    Reset();
    LoadLevel();
}

// ---- Level skip --------------------------------------------------------------------------

void GameManager::ShowRewardAdForLevelSkip() {
    if (levelComplete || rewardedVideoPending)
        return;
    SetShown(SkipButton, false);
    if (engine::Publisher* publisher = GetPublisher()) {
        const int level = GetUserFacingLevelNumber();
        // The level is reported as failed first, and the video starts from the callback.
        publisher->LevelFailed(level, SkipLevelName(level),
                               Callback("PublisherNotifyLevelFailedComplete",
                                        &GameManager::PublisherNotifyLevelFailedComplete));
    }
}

void GameManager::PublisherNotifyLevelFailedComplete() {
    // While the report was under way the level may have been won or the video may have gone; the
    // skip then ends without a video.
    if (levelComplete || !isRewardedVideoAvailable())
        return;
    StartRewardedVideo("skip", "RV_skip");
}

void GameManager::RewardVideoForLevelSkipComplete(bool isCompleted) {
    // The progress flag refuses a second skip while the publisher's answer to the first is
    // awaited.
    if (!isCompleted || levelComplete || levelSkipInProgress)
        return;
    levelSkipInProgress = true;
    if (engine::Publisher* publisher = GetPublisher()) {
        const int level = GetUserFacingLevelNumber();
        publisher->LevelCompleted(level, SkipLevelName(level),
                                  Callback("PublisherRewardVideoForLevelSkipComplete",
                                           &GameManager::PublisherRewardVideoForLevelSkipComplete));
    }
}

void GameManager::PublisherRewardVideoForLevelSkipComplete() {
    if (!levelSkipInProgress)
        return;
    // Cleared before the check for a win, so that the skip is closed in either case and a repeated
    // callback is ignored.
    levelSkipInProgress = false;
    // The level was won and its completion has already moved the saved position on.
    if (levelComplete)
        return;
    const std::int32_t cur = ReadSaved(SavedKeys::CurrentLevel);
    const int levelCount = static_cast<int>(levels.size());
    // With 20 levels, index 18 goes to 19 and index 19 goes back to 0. It is written before
    // LoadLevel, which reads it to choose the level.
    WriteSaved(SavedKeys::CurrentLevel, cur < levelCount - 1 ? cur + 1 : 0);
    Reset();
    LoadLevel();
}

// The skip button and the coin video button both depend on a loaded video, so they change
// together.
void GameManager::RewardVideoLoaded(bool isLoaded) {
    SetShown(SkipButton, isLoaded);
    EnableButtonState(skinsUiWatchRVButtonImages, isLoaded);
}

}  // namespace magbeads
