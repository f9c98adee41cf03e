/*
 * Takes the game from launch to a playable level and clears a level before the next is loaded.
 * Start shows the splash and, after a short delay, prepares the scene and saved settings.
 * Separately, the publisher's ready event picks the level variant and schedules the splash's
 * removal, and that step loads the first level. The two chains meet only through member state, so
 * the first load waits for the publisher, not for the preparation step. On later loads, Reset runs
 * before LoadLevel so that the old beads are gone first.
 */
#include <cctype>
#include <charconv>
#include <limits>

#include "board/BallController.h"
#include "board/BeaconController.h"
#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "board/MagTubeController.h"
#include "game/GameManager.h"
#include "platform/components/Tweens.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

namespace magbeads {

namespace {
constexpr float kPrepareDelay = 0.2f;
constexpr int kTargetFrameRate = 60;
constexpr float kTubeDropHeight = 10;
constexpr float kTubeDropDuration = 0.5f;
}  // namespace

void GameManager::Awake() {
    // The callbacks hold a handle instead of `this`, so an event that arrives after the manager is
    // destroyed finds null and does nothing.
    engine::Handle<GameManager> self(this);
    if (engine::AdMediation* ads = GetAdMediation()) {
        ads->SubscribeRewardedVideoClosed([self](const engine::RewardedVideoAdInfo& info) {
            if (GameManager* gm = self.Get())
                gm->RewardedVideoOnAdClosedEvent(info);
        });
    }
    if (engine::Publisher* publisher = GetPublisher()) {
        publisher->SubscribeReady([self] {
            if (GameManager* gm = self.Get())
                gm->OnPublisherReadyEvent();
        });
        publisher->SubscribeRewardedVideoRewarded([self](const std::string& placement) {
            if (GameManager* gm = self.Get())
                gm->OnReward(placement);
        });
        // Comes after both subscriptions, so a ready event raised during initialisation still
        // reaches its handler.
        publisher->Initialize();
    }
}

void GameManager::Start() {
    ShowSplashScreen();
}

void GameManager::FixedUpdate() {
    if (swirlForcesEnabled)
        ApplySwirlForces();
    ReturnBeadsOutOfReach();
    RefreshBeacons();
}

void GameManager::ShowSplashScreen() {
    SetShown(SplashScreenPanel, true);
    DelayedCall(kPrepareDelay, &GameManager::PrepareGame);
}

void GameManager::PrepareGame() {
    engine::Scene& scene = GetScene();
    scene.time.targetFrameRate = kTargetFrameRate;
    SetShown(SkipButton, false);
    // Builds the beacons up front and leaves them inactive. A missing prefab or a count of zero
    // makes none.
    for (int i = 0; i < numberOfBeadsToShine && beaconPrefab; ++i) {
        engine::Object* beacon = scene.Instantiate(*beaconPrefab);
        beacons.emplace_back(beacon->GetComponent<BeaconController>());
        beacon->SetActive(false);
    }
    if (engine::RectTransform* offer = BonusLevelOfferPanel.Get()) {
        offer->GetObject().SetActive(true);
        if (const engine::RectTransform* start = BonusLevelOfferPanelStartPosition.Get())
            offer->anchoredPosition = start->anchoredPosition;
    }
    // Only a saved 1 switches a setting on; any other stored value counts as off.
    SetVibrateActive(ReadSaved(SavedKeys::EnableHaptic) == 1);
    SetAudioActive(ReadSaved(SavedKeys::EnableAudio) == 1);
    colourAssist = ReadSaved(SavedKeys::ColourAssist) == 1;
    InitABTests();
    InitSkinsUI();
}

void GameManager::InitABTests() {
    // The beacons are on: without them a player cannot find the last beads of a large level.
    enableLastBeadShine = true;
    enableSwirlOnComplete = false;
    enableTransparentDividers = true;
}

// Accepts a whole decimal integer with optional outer blanks and one sign. For " -12 " the blanks
// go, the sign is noted, 12 is parsed and the result is -12. Empty text, "12a" and values outside
// int give nullopt, which lets the caller choose a default.
std::optional<int> GameManager::ParseLevelVariant(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a minus sign itself, so without this digit check "--5" would parse as -5
    // and then be negated to 5.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    long long magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // The magnitude is wider than int because the lowest int has a magnitude one above the
    // highest. It is never negative here, so negating it cannot overflow.
    long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

void GameManager::OnPublisherReadyEvent() {
    publisherApiInitialized = true;
    WriteToDebugText("OnPublisherReadyEvent fired");
    std::string remote;
    // With no publisher the text stays empty, fails to parse and falls back to the default variant
    // below.
    if (engine::Publisher* publisher = GetPublisher())
        remote = publisher->RemoteConfig("Levels", std::to_string(defaultAbTestAltLevelVariant));
    abTestAltLevelVariant = ParseLevelVariant(remote).value_or(defaultAbTestAltLevelVariant);
    // The splash time is counted from the ready event, not from when the splash appeared.
    DelayedCall(SplashScreenDuration, &GameManager::HideSplashScreen);
}

void GameManager::HideSplashScreen() {
    // Loads before the fade starts, so the level is already in place as the splash turns
    // transparent.
    LoadLevel();
    engine::TweenManager* tweens = Tweens();
    if (tweens == nullptr)
        return;
    if (engine::Image* image = SplashScreenImage.Get()) {
        // The completion callback captures this copied handle, so it needs nothing from the
        // manager when the fade ends.
        engine::Handle<engine::RectTransform> panel = SplashScreenPanel;
        engine::Tweens::Fade(*tweens, *image, 0, SplashScreenFadeDuration)
            .SetEase(engine::Ease::InOutQuad)
            .OnComplete([panel] { SetShown(panel, false); });
    }
    if (engine::RectTransform* panel = SplashScreenPanel.Get()) {
        if (engine::Image* own = panel->GetObject().GetComponent<engine::Image>()) {
            engine::Tweens::Fade(*tweens, *own, 0, SplashScreenFadeDuration)
                .SetEase(engine::Ease::InOutQuad);
        }
    }
}

void GameManager::EnableGamePlay() {
    SetText(TapToStartText, "Tap to Start");
    if (MagTubeController* tube = magTube.Get()) {
        engine::Transform& t = tube->GetTransform();
        // Read before the tube is lifted, since this is the height it must land on: from 2 it is
        // raised to 12, then eased back to 2 in half a second.
        float y0 = t.Position().y;
        tube->GetObject().SetActive(true);
        t.SetPosition(t.Position() + engine::Vec3{0, kTubeDropHeight, 0});
        if (engine::TweenManager* tweens = Tweens()) {
            // Ends any earlier tween on this transform, which would otherwise compete with the
            // drop for its position.
            tweens->Kill(&t);
            engine::Tweens::MoveY(*tweens, t, y0, kTubeDropDuration)
                .SetEase(engine::Ease::InOutQuad);
        }
    }
    // Beads already home at the start form the baseline, which is why the progress bar begins
    // empty even when this count is above zero.
    startingProgressRange = CalculatedNumberOfBallsHome();
    if (engine::Image* fill = progressFillImage.Get())
        fill->fillAmount = 0;
    SetShown(ProgressContainer, true);
    gameInProgress = true;
}

void GameManager::FirstTap() {
    if (userTapped)
        return;
    if (engine::Publisher* publisher = GetPublisher()) {
        publisher->LevelStarted(
            GetUserFacingLevelNumber(),
            Callback("PublisherLevelStarted", &GameManager::PublisherLevelStarted));
    }
}

void GameManager::Reset() {
    engine::Scene& scene = GetScene();
    // Objects are destroyed while the handles still exist; clearing the list first would leave the
    // beads in the scene with nothing here to find them by. Handles that no longer resolve are
    // skipped.
    for (const auto& ball : balls) {
        if (BallController* b = ball.Get())
            scene.Destroy(&b->GetObject());
    }
    balls.clear();
    for (auto& list : ballColorLists)
        list.balls.clear();
    for (auto& list : skinObjectLists)
        list.balls.clear();
    ballColorLists.clear();
    skinObjectLists.clear();
    // Compartments belong to the board and are kept, so they are reset in place rather than
    // destroyed like the beads.
    if (BoardController* b = board.Get()) {
        for (const auto& compartment : b->homeCompartments) {
            if (HomeCompartmentController* c = compartment.Get())
                c->Reset();
        }
    }
}

void GameManager::ShowInterstitialAd() {
    Reset();
    LoadLevel();
}

void GameManager::InterstitialAdComplete() {
    // Restores normal speed before reloading, because scaled time would otherwise carry over into
    // the new level.
    GetScene().time.timeScale = 1;
    Reset();
    LoadLevel();
}

}  // namespace magbeads
