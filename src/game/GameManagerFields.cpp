/*
 * Ties text names to the fields and methods of GameManager, some of the numbers with a permitted
 * range, and registers the class with the engine's type registry. GameManager::Describe passes one
 * FieldList through a chain of helpers, each adding the entries of one area, from levels and
 * tables to screens, sounds and bindable operations. Ranges cover what can be judged from one
 * number alone; rules that depend on other fields, such as an index against the length of a list,
 * are in GameManager::Check. RegisterGameComponents registers the data components before
 * GameManager.
 */
#include "board/BoardController.h"
#include "board/MagTubeController.h"
#include "data/DataComponents.h"
#include "data/LevelController.h"
#include "game/GameManager.h"
#include "skins/SkinSelectButtonController.h"

namespace magbeads {

namespace {
// Shared by amounts and counts: negatives are out of range, and the upper end still fits a 32-bit
// int, whose limit is 2,147,483,647.
constexpr engine::Range kCount{0, 1e9};
// For the gift progress fields, which are therefore whole percentages from 0 to 100 and not
// fractions from 0 to 1.
constexpr engine::Range kPercent{0, 100};

using F = engine::FieldList<GameManager>;

// The lists named here are the ones GameManagerChecker walks, and its error paths use the same
// names, so levels/3 in a report is the fourth entry of this field. Change a name in both places.
void DescribeLevels(F& f) {
    // The text and the member pointer are independent, and the compiler does not compare them.
    // Renaming a member leaves the text as it was, so data that uses the old name still matches;
    // changing the text breaks that match.
    f.Field("levels", &GameManager::levels)
        .Field("skinLevels", &GameManager::skinLevels)
        .Field("bonusLevels", &GameManager::bonusLevels)
        .Field("AbTestAltLevels", &GameManager::AbTestAltLevels)
        .Field("enableTestLevel", &GameManager::enableTestLevel)
        .Field("ForceToLevelID", &GameManager::ForceToLevelID, kCount)
        .Field("currentLevel", &GameManager::currentLevel)
        .Field("boards", &GameManager::boards)
        .Field("magTubes", &GameManager::magTubes)
        .Field("Surface", &GameManager::Surface);
}

// No entry here has a range, as the limits lie inside the tables or between them. CheckTables
// tests them, for example that a button configuration has as many buttons as colours and that each
// kind in the later skin packs has a template.
void DescribeTables(F& f) {
    f.Field("ballColorSchemes", &GameManager::ballColorSchemes)
        .Field("ballPrefabs", &GameManager::ballPrefabs)
        .Field("skinObjects", &GameManager::skinObjects)
        .Field("skinPacks", &GameManager::skinPacks)
        .Field("uiButtonConfigs", &GameManager::uiButtonConfigs)
        .Field("BaseSkinsMesh", &GameManager::BaseSkinsMesh)
        .Field("transparentDividerMaterial", &GameManager::transparentDividerMaterial)
        .Field("beaconPrefab", &GameManager::beaconPrefab);
}

// Mixes plain numbers with lists, texts and a few switches. A field without a range, such as
// defaultGravity or swirlLift, takes either sign as far as this table is concerned.
void DescribeNumbers(F& f) {
    // The lower end of 0.01 for ballScale rules out zero and negative scales. boundaryLayer may be
    // 0 to 31; that it differs from the layers of each magnet tube is tested in CheckTubeLayers,
    // since a range cannot express it. WinTexts and LevelRewardVariation must not be empty, and
    // adMediationAppKey has a set form; CheckTables tests these three.
    f.Field("numBalls", &GameManager::numBalls, kCount)
        .Field("ballScale", &GameManager::ballScale, engine::Range{0.01, 100})
        .Field("defaultGravity", &GameManager::defaultGravity)
        .Field("boundaryLayer", &GameManager::boundaryLayer, engine::Range{0, 31})
        .Field("StartingRandomPurchaseAmount", &GameManager::StartingRandomPurchaseAmount, kCount)
        .Field("RandomPurchaseIncrementAmount", &GameManager::RandomPurchaseIncrementAmount, kCount)
        .Field("nextRandomUnlockAmount", &GameManager::nextRandomUnlockAmount, kCount)
        .Field("WatchRVRewardAmount", &GameManager::WatchRVRewardAmount, kCount)
        .Field("BaseLevelRewardCoinCount", &GameManager::BaseLevelRewardCoinCount, kCount)
        .Field("BonusLevelRewardCoinCount", &GameManager::BonusLevelRewardCoinCount, kCount)
        .Field("LevelRewardVariation", &GameManager::LevelRewardVariation)
        .Field("insertBonusLevelsAt", &GameManager::insertBonusLevelsAt)
        .Field("RateOnCompletionOfTheseLevels", &GameManager::RateOnCompletionOfTheseLevels)
        .Field("minGiftRevealPerLevelProgress", &GameManager::minGiftRevealPerLevelProgress,
               kPercent)
        .Field("maxGiftRevealPerLevelProgress", &GameManager::maxGiftRevealPerLevelProgress,
               kPercent)
        .Field("WinTexts", &GameManager::WinTexts)
        .Field("swirlHeight", &GameManager::swirlHeight)
        .Field("pushToCenterForce", &GameManager::pushToCenterForce)
        .Field("circularForce", &GameManager::circularForce)
        .Field("swirlDrag", &GameManager::swirlDrag, engine::Range{0, 1000})
        .Field("swirlLift", &GameManager::swirlLift)
        .Field("audioMaxVelocity", &GameManager::audioMaxVelocity, engine::Range{0, 1e6})
        .Field("returnRVsAvailableForTesting", &GameManager::returnRVsAvailableForTesting)
        .Field("hideTextForAds", &GameManager::hideTextForAds)
        .Field("skinUiInputDisabled", &GameManager::skinUiInputDisabled)
        .Field("EnableDebugText", &GameManager::EnableDebugText)
        .Field("skinDevAccessSequence", &GameManager::skinDevAccessSequence)
        .Field("adMediationAppKey", &GameManager::adMediationAppKey);
}

// Not the only switches: enableTestLevel is described with the levels, and hideTextForAds and
// EnableDebugText with the numbers. Look there too before adding one, as a field should be
// described once.
void DescribeSwitches(F& f) {
    f.Field("enableHaptic", &GameManager::enableHaptic)
        .Field("enableLastBeadShine", &GameManager::enableLastBeadShine)
        .Field("enableSwirlOnComplete", &GameManager::enableSwirlOnComplete)
        .Field("enableTransparentDividers", &GameManager::enableTransparentDividers);
}

// Besides the play screen this holds skinsUiCoinCountText, the coin count of the skin screen,
// which is therefore missing from DescribeSkinScreen.
void DescribePlayScreen(F& f) {
    // HudCoinCountText is also where FlyWonCoins sends its coins. The icon they land on has no
    // field of its own: it is looked up as a sibling named "Coin" beside the text, and the text
    // itself stands in when there is none. Renaming that object in the scene changes the landing
    // point without an error.
    f.Field("SplashScreenPanel", &GameManager::SplashScreenPanel)
        .Field("SplashScreenImage", &GameManager::SplashScreenImage)
        .Field("SkipButton", &GameManager::SkipButton)
        .Field("LevelText", &GameManager::LevelText)
        .Field("TapToStartImage", &GameManager::TapToStartImage)
        .Field("TapToStartText", &GameManager::TapToStartText)
        .Field("progressFillImage", &GameManager::progressFillImage)
        .Field("ProgressContainer", &GameManager::ProgressContainer)
        .Field("HudCoinCountText", &GameManager::HudCoinCountText)
        .Field("skinsUiCoinCountText", &GameManager::skinsUiCoinCountText)
        .Field("StarBarContainer", &GameManager::StarBarContainer)
        .Field("BigStar", &GameManager::BigStar)
        .Field("GoldStars", &GameManager::GoldStars)
        .Field("utilTransform", &GameManager::utilTransform)
        .Field("debugText", &GameManager::debugText);
}

// WinCoinCount is the starting point of the coin flight. If it is not set, FlyWonCoins leaves the
// flight out and writes the new total to the counter at once.
void DescribeLevelEnd(F& f) {
    f.Field("GameCompletePanel", &GameManager::GameCompletePanel)
        .Field("WinText", &GameManager::WinText)
        .Field("WinCoinCount", &GameManager::WinCoinCount)
        .Field("WinCelebration", &GameManager::WinCelebration)
        .Field("GoToNextButton", &GameManager::GoToNextButton)
        .Field("BonusLevel10xButton", &GameManager::BonusLevel10xButton)
        .Field("BonusLevel10xButtonCoinCount", &GameManager::BonusLevel10xButtonCoinCount)
        .Field("SkipBonusLevelRewardText", &GameManager::SkipBonusLevelRewardText)
        .Field("BonusLevelOfferPanel", &GameManager::BonusLevelOfferPanel)
        .Field("BonusLevelOfferPanelStartPosition", &GameManager::BonusLevelOfferPanelStartPosition)
        .Field("BonusLevelOfferPanelEndPosition", &GameManager::BonusLevelOfferPanelEndPosition)
        .Field("Sunrays", &GameManager::Sunrays)
        .Field("GiftBackground", &GameManager::GiftBackground)
        .Field("GiftFill", &GameManager::GiftFill)
        .Field("GiftPercentageText", &GameManager::GiftPercentageText)
        .Field("GiftSkinImageContainer", &GameManager::GiftSkinImageContainer)
        .Field("GiftSkinImage", &GameManager::GiftSkinImage)
        .Field("GetTheGiftButton", &GameManager::GetTheGiftButton)
        .Field("LoseTheGiftText", &GameManager::LoseTheGiftText);
}

// Fields for the skin screen and the button that opens it. What these buttons do is not set here;
// the operations, such as OnOpenSkinsUiPanel and OnSelectRandomSkinSelected, are listed in
// DescribeOperations.
void DescribeSkinScreen(F& f) {
    f.Field("openSkinsUIButton", &GameManager::openSkinsUIButton)
        .Field("skinsUiPanel", &GameManager::skinsUiPanel)
        .Field("HudAlertImage", &GameManager::HudAlertImage)
        .Field("skinButtonsContainer", &GameManager::skinButtonsContainer)
        .Field("skinSelectButtons", &GameManager::skinSelectButtons)
        .Field("skinsUiUnlockRandomButton", &GameManager::skinsUiUnlockRandomButton)
        .Field("skinsUiUnlockRandomButtonImages", &GameManager::skinsUiUnlockRandomButtonImages)
        .Field("skinsUnlockRandomButtonCoinCountText",
               &GameManager::skinsUnlockRandomButtonCoinCountText)
        .Field("skinsUiWatchRVButton", &GameManager::skinsUiWatchRVButton)
        .Field("skinsUiWatchRVButtonImages", &GameManager::skinsUiWatchRVButtonImages)
        .Field("skinsUiWatchRVButtonCoinCountText", &GameManager::skinsUiWatchRVButtonCoinCountText)
        .Field("skinsUiNotEnoughCoinsText", &GameManager::skinsUiNotEnoughCoinsText);
}

// Vibration, audio and colour assist each have a pair of buttons, one to enable and one to
// disable, and a pair of operations in DescribeOperations to match. Graphics quality has a single
// button with a text and a single operation. A new setting needs entries in both helpers.
void DescribeSettings(F& f) {
    f.Field("SettingsButton", &GameManager::SettingsButton)
        .Field("PrivacyPolicyButton", &GameManager::PrivacyPolicyButton)
        .Field("DataSettingsButton", &GameManager::DataSettingsButton)
        .Field("EnableVibrateButton", &GameManager::EnableVibrateButton)
        .Field("DisableVibrateButton", &GameManager::DisableVibrateButton)
        .Field("EnableAudioButton", &GameManager::EnableAudioButton)
        .Field("DisableAudioButton", &GameManager::DisableAudioButton)
        .Field("EnableColourAssistButton", &GameManager::EnableColourAssistButton)
        .Field("DisableColourAssistButton", &GameManager::DisableColourAssistButton)
        .Field("GraphicsQualityButton", &GameManager::GraphicsQualityButton)
        .Field("GraphicsQualityText", &GameManager::GraphicsQualityText);
}

// Only the sounds themselves; audioMaxVelocity, the one audio number, is described with its range
// in DescribeNumbers.
void DescribeAudio(F& f) {
    f.Field("audioSuction", &GameManager::audioSuction)
        .Field("audioWoodHit", &GameManager::audioWoodHit)
        .Field("audioGlassHit", &GameManager::audioGlassHit)
        .Field("audioMetalHit", &GameManager::audioMetalHit)
        .Field("audioBeadHit", &GameManager::audioBeadHit)
        .Field("audioCounterTick", &GameManager::audioCounterTick)
        .Field("audioWin", &GameManager::audioWin)
        .Field("audioCompartmentFull", &GameManager::audioCompartmentFull);
}

// Operations the scene's buttons and touch areas may be bound to.
void DescribeOperations(F& f) {
    // A binding refers to a method by the text given here, so the text has to stay the same when a
    // method is renamed, and a new handler needs an entry before a button can be bound to it. The
    // six OnButton operations are separate entries, one for each button, so a seventh button would
    // need its own method and its own line.
    f.Method("OnButton1Tapped", &GameManager::OnButton1Tapped)
        .Method("OnButton2Tapped", &GameManager::OnButton2Tapped)
        .Method("OnButton3Tapped", &GameManager::OnButton3Tapped)
        .Method("OnButton4Tapped", &GameManager::OnButton4Tapped)
        .Method("OnButton5Tapped", &GameManager::OnButton5Tapped)
        .Method("OnButton6Tapped", &GameManager::OnButton6Tapped)
        .Method("GoToNextLevel", &GameManager::GoToNextLevel)
        .Method("PlayBonusLevelButton", &GameManager::PlayBonusLevelButton)
        .Method("SkipBonusLevelButton", &GameManager::SkipBonusLevelButton)
        .Method("ShowRewardAdForBonusLevel", &GameManager::ShowRewardAdForBonusLevel)
        .Method("ShowRewardAdForLevelSkip", &GameManager::ShowRewardAdForLevelSkip)
        .Method("OnGetTheGiftButtonPressed", &GameManager::OnGetTheGiftButtonPressed)
        .Method("OnLoseTheGiftButtonPressed", &GameManager::OnLoseTheGiftButtonPressed)
        .Method("OnOpenSkinsUiPanel", &GameManager::OnOpenSkinsUiPanel)
        .Method("OnCloseSkinsUiPanel", &GameManager::OnCloseSkinsUiPanel)
        .Method("OnSelectRandomSkinSelected", &GameManager::OnSelectRandomSkinSelected)
        .Method("OnWatchRVForCoinsSelected", &GameManager::OnWatchRVForCoinsSelected)
        .Method("OnSkinAcquired", &GameManager::OnSkinAcquired)
        .Method("OnSkinDevAccessTouchStart", &GameManager::OnSkinDevAccessTouchStart)
        .Method("OnSkinDevAccessTouchStop", &GameManager::OnSkinDevAccessTouchStop)
        .Method("SettingsButtonTapped", &GameManager::SettingsButtonTapped)
        .Method("PrivacyPolicyButtonTapped", &GameManager::PrivacyPolicyButtonTapped)
        .Method("DataSettingsButtonTapped", &GameManager::DataSettingsButtonTapped)
        .Method("OnEnableVibrateButtonPressed", &GameManager::OnEnableVibrateButtonPressed)
        .Method("OnDisableVibrateButtonPressed", &GameManager::OnDisableVibrateButtonPressed)
        .Method("OnEnableAudioButtonPressed", &GameManager::OnEnableAudioButtonPressed)
        .Method("OnDisableAudioButtonPressed", &GameManager::OnDisableAudioButtonPressed)
        .Method("OnEnableColourAssistButtonPressed",
                &GameManager::OnEnableColourAssistButtonPressed)
        .Method("OnDisableColourAssistButtonPressed",
                &GameManager::OnDisableColourAssistButtonPressed)
        .Method("OnGraphicsQualityButtonPressed", &GameManager::OnGraphicsQualityButtonPressed)
        .Method("ShowInterstitialAd", &GameManager::ShowInterstitialAd)
        .Method("InterstitialAdComplete", &GameManager::InterstitialAdComplete);
}
}  // namespace

// The helpers all add to the same list and none reads what another has added, so no call depends
// on an earlier one. A new helper has to be called here, or its fields stay undescribed.
void GameManager::Describe(engine::FieldList<GameManager>& f) {
    DescribeLevels(f);
    DescribeTables(f);
    DescribeNumbers(f);
    DescribeSwitches(f);
    DescribePlayScreen(f);
    DescribeLevelEnd(f);
    DescribeSkinScreen(f);
    DescribeSettings(f);
    DescribeAudio(f);
    DescribeOperations(f);
}

// Call this before anything that needs to find GameManager in the registry. The registry is a
// single shared instance, so one call serves the whole program.
void RegisterGameComponents() {
    RegisterDataComponents();
    engine::TypeRegistry::Instance().Register<GameManager>();
}

}  // namespace magbeads
