#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/AbTestAltLevel.h"
#include "data/BallColor.h"
#include "data/BallColorList.h"
#include "data/BallColorScheme.h"
#include "data/BallShape.h"
#include "data/BeadCollisionTypes.h"
#include "data/DropMode.h"
#include "data/MultiScaleBallMode.h"
#include "data/SavedKeys.h"
#include "data/SkinMode.h"
#include "data/SkinObject.h"
#include "data/SkinObjectData.h"
#include "data/SkinObjectList.h"
#include "data/SkinPack.h"
#include "data/UIButtonConfig.h"
#include "platform/assets/Material.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/reflect/CheckContext.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/Publisher.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {
class Haptics;
class Store;
class TweenManager;
}  // namespace engine

namespace magbeads {

class BallController;
class BeaconController;
class BoardController;
class LevelController;
class MagTubeController;
class SkinSelectButtonController;

/// The one component that runs the game: level lists, colour, skin and button tables, the beads
/// in play, every interface reference, every tunable number and all run-time state. Its
/// operations are split over files by concern (GameManagerStartup.cpp, ...LevelLoading.cpp,
/// ...Colors.cpp, ...Spawning.cpp, ...LevelEnd.cpp, ...RewardedVideo.cpp, and so on).
///
/// Public fields listed by `Describe` are set by the scene; the other public fields are run-time
/// state that the board components read; private fields keep their construction values.
class GameManager : public engine::DescribedComponent<GameManager> {
public:
    static constexpr std::string_view kClassName = "GameManager";
    /// The scene-set fields and the operations interface buttons may call.
    static void Describe(engine::FieldList<GameManager>& f);
    /// Refuses scene data the game cannot play (indexes out of range, missing templates and
    /// button layouts, level lists of unequal length).
    static void Check(const GameManager& gm, engine::CheckContext& ctx);

    // ---- Levels (scene) -------------------------------------------------------------------

    /// Regular level templates, in play order.
    std::vector<engine::Handle<LevelController>> levels;
    /// Templates used instead of `levels`, at the same indexes, while skin mode is on.
    std::vector<engine::Handle<LevelController>> skinLevels;
    /// Bonus level templates, played in turn.
    std::vector<engine::Handle<LevelController>> bonusLevels;
    /// Levels replaced for one remote variant.
    std::vector<AbTestAltLevel> AbTestAltLevels;
    /// Test mode: every load plays `currentLevel` as set in the scene, uncopied.
    bool enableTestLevel = false;
    /// When 1 or more, every load first saves it as the regular level index.
    int ForceToLevelID = 0;
    /// In test mode the scene's test level; otherwise the copy of the level in play.
    engine::Handle<LevelController> currentLevel;
    /// Every board of the scene; a level activates one.
    std::vector<engine::Handle<BoardController>> boards;
    /// Every magnet tube of the scene; a level activates one.
    std::vector<engine::Handle<MagTubeController>> magTubes;
    /// The surface under the board.
    engine::Handle<engine::Object> Surface;

    // ---- Colours, skins and bead templates (scene) ---------------------------------------

    /// Colour schemes, indexed by colour value.
    std::vector<BallColorScheme> ballColorSchemes;
    /// Plain-bead templates: Sphere, Capsule, Coin, Cube, Donut, Ring, Star, Icosphere,
    /// Cylinder, Pyramid.
    std::vector<engine::Handle<engine::Object>> ballPrefabs;
    /// Data of every skin object kind.
    std::vector<SkinObjectData> skinObjects;
    /// Skin packs; a pack's index is its skin id, pack 0 is the plain look.
    std::vector<SkinPack> skinPacks;
    /// Colour-button layouts, one per colour count.
    std::vector<UIButtonConfig> uiButtonConfigs;
    /// Material of anything painted in a skin object's colour.
    std::shared_ptr<const engine::Material> BaseSkinsMesh;
    /// See-through material of board dividers.
    std::shared_ptr<const engine::Material> transparentDividerMaterial;
    /// Template of a beacon (an object carrying a `BeaconController`).
    engine::Handle<engine::Object> beaconPrefab;

    // ---- Tunable numbers (scene) ----------------------------------------------------------

    /// Bead count of the current level; replaced from the level at every load.
    int numBalls = 100;
    /// Bead scale when the level lists none; replaced from the level at every load.
    float ballScale = 2;
    /// Vertical component of global gravity set at every load, world units per second squared.
    float defaultGravity = -100;
    /// Physics layer of the boards' boundary walls and dividers, which beads held by the tube
    /// and swirling beads pass; the scene puts those colliders on it.
    int boundaryLayer = 8;
    /// Physics layer of beads during the swirl.
    static constexpr int kSwirlLayer = 9;
    /// Coin price of the first random skin unlock.
    int StartingRandomPurchaseAmount = 300;
    /// Price rise per random unlock bought.
    int RandomPurchaseIncrementAmount = 50;
    /// Current random-unlock price; recomputed at every load.
    int nextRandomUnlockAmount = 300;
    /// Coins paid by the coin rewarded video.
    int WatchRVRewardAmount = 200;
    /// Coins for a regular level before the variation.
    int BaseLevelRewardCoinCount = 20;
    /// Coins for a bonus level.
    int BonusLevelRewardCoinCount = 25;
    /// Extra coins by user-facing level number modulo its length.
    std::vector<int> LevelRewardVariation;
    /// Further list positions after which the bonus offer follows, on the first pass only.
    std::vector<int> insertBonusLevelsAt;
    /// User-facing level numbers at which the rating prompt is requested.
    std::vector<int> RateOnCompletionOfTheseLevels;
    /// Smallest gift meter increment per level, percent (inclusive).
    int minGiftRevealPerLevelProgress = 0;
    /// Upper bound of the gift meter increment, percent (exclusive).
    int maxGiftRevealPerLevelProgress = 0;
    /// Win texts, shown one per completed level in turn.
    std::vector<std::string> WinTexts;
    /// Height of the swirl's target point, world units.
    float swirlHeight = 4;
    /// Swirl force toward the vortex's axis.
    float pushToCenterForce = 10;
    /// Swirl force around the axis.
    float circularForce = 10;
    /// Drag of every bead during the swirl.
    float swirlDrag = 0;
    /// How far above a high bead its swirl target lies, world units.
    float swirlLift = 0.5f;
    /// Impact speed at which a knock reaches full volume, world units per second.
    float audioMaxVelocity = 0;
    /// Rewarded videos count as available when run in the authoring environment.
    bool returnRVsAvailableForTesting = true;
    /// Compartments start with their count texts hidden.
    bool hideTextForAds = false;
    /// Pack buttons ignore taps while set.
    bool skinUiInputDisabled = false;
    /// The on-screen debug log is written.
    bool EnableDebugText = false;
    /// Hidden touch areas of the developer gesture, in the order they must be pressed.
    std::vector<int> skinDevAccessSequence;
    /// App key of the ad mediation SDK, 8 hexadecimal characters.
    std::string adMediationAppKey;

    // ---- Settings and feature switches ----------------------------------------------------

    /// Vibration on; replaced at start-up from the saved switch.
    bool enableHaptic = true;
    /// Beacon feature switch; start-up turns it on.
    bool enableLastBeadShine = false;
    /// Permission for the completion swirl; start-up turns it off.
    bool enableSwirlOnComplete = false;
    /// Boards use `transparentDividerMaterial`; start-up turns it on.
    bool enableTransparentDividers = false;

    // ---- Interface references (scene) -----------------------------------------------------

    /// Splash screen rectangle, with an image of its own.
    engine::Handle<engine::RectTransform> SplashScreenPanel;
    /// Splash picture on the panel.
    engine::Handle<engine::Image> SplashScreenImage;
    /// Skip-level button of the play screen.
    engine::Handle<engine::Image> SkipButton;
    /// Level title.
    engine::Handle<engine::Text> LevelText;
    /// Tap-to-start image and its line.
    engine::Handle<engine::Image> TapToStartImage;
    engine::Handle<engine::Text> TapToStartText;
    /// Progress bar fill (0 to 1) and its container.
    engine::Handle<engine::Image> progressFillImage;
    engine::Handle<engine::RectTransform> ProgressContainer;
    /// Coin balance on the play screen and on the skin screen.
    engine::Handle<engine::Text> HudCoinCountText;
    engine::Handle<engine::Text> skinsUiCoinCountText;
    /// Star bar, its big star and its gold stars.
    engine::Handle<engine::RectTransform> StarBarContainer;
    engine::Handle<engine::RectTransform> BigStar;
    std::vector<engine::Handle<engine::RectTransform>> GoldStars;
    /// Level-complete panel (with an image), win text, coin text and celebration effect.
    engine::Handle<engine::RectTransform> GameCompletePanel;
    engine::Handle<engine::Text> WinText;
    engine::Handle<engine::Text> WinCoinCount;
    engine::Handle<engine::Object> WinCelebration;
    /// Next-level button.
    engine::Handle<engine::Image> GoToNextButton;
    /// Ten-times reward button, its coin amount and the decline text under it.
    engine::Handle<engine::RectTransform> BonusLevel10xButton;
    engine::Handle<engine::Text> BonusLevel10xButtonCoinCount;
    engine::Handle<engine::Text> SkipBonusLevelRewardText;
    /// Bonus level offer and the places it waits at and leaves to.
    engine::Handle<engine::RectTransform> BonusLevelOfferPanel;
    engine::Handle<engine::RectTransform> BonusLevelOfferPanelStartPosition;
    engine::Handle<engine::RectTransform> BonusLevelOfferPanelEndPosition;
    /// Gift meter pieces.
    engine::Handle<engine::Image> Sunrays;
    engine::Handle<engine::Image> GiftBackground;
    engine::Handle<engine::Image> GiftFill;
    engine::Handle<engine::Text> GiftPercentageText;
    engine::Handle<engine::Image> GiftSkinImageContainer;
    engine::Handle<engine::Image> GiftSkinImage;
    engine::Handle<engine::Image> GetTheGiftButton;
    engine::Handle<engine::Text> LoseTheGiftText;
    /// Skin screen: its open button, panel, badge, pack buttons and their container.
    engine::Handle<engine::Image> openSkinsUIButton;
    engine::Handle<engine::RectTransform> skinsUiPanel;
    engine::Handle<engine::Image> HudAlertImage;
    engine::Handle<engine::RectTransform> skinButtonsContainer;
    std::vector<engine::Handle<SkinSelectButtonController>> skinSelectButtons;
    /// Skin screen purchase buttons, their images and their coin texts.
    engine::Handle<engine::Image> skinsUiUnlockRandomButton;
    std::vector<engine::Handle<engine::Image>> skinsUiUnlockRandomButtonImages;
    engine::Handle<engine::Text> skinsUnlockRandomButtonCoinCountText;
    engine::Handle<engine::Image> skinsUiWatchRVButton;
    std::vector<engine::Handle<engine::Image>> skinsUiWatchRVButtonImages;
    engine::Handle<engine::Text> skinsUiWatchRVButtonCoinCountText;
    /// Shown for a moment when a purchase is refused for too few coins; may be absent.
    engine::Handle<engine::Text> skinsUiNotEnoughCoinsText;
    /// Settings menu buttons.
    engine::Handle<engine::Image> SettingsButton;
    engine::Handle<engine::Image> PrivacyPolicyButton;
    engine::Handle<engine::Image> DataSettingsButton;
    engine::Handle<engine::Image> EnableVibrateButton;
    engine::Handle<engine::Image> DisableVibrateButton;
    engine::Handle<engine::Image> EnableAudioButton;
    engine::Handle<engine::Image> DisableAudioButton;
    /// Settings menu switches of colour assist; may be absent.
    engine::Handle<engine::Image> EnableColourAssistButton;
    engine::Handle<engine::Image> DisableColourAssistButton;
    /// The drawing quality button and its label (auto, low, medium, high); may be absent.
    engine::Handle<engine::Image> GraphicsQualityButton;
    engine::Handle<engine::Text> GraphicsQualityText;
    /// On-screen debug log; may be absent.
    engine::Handle<engine::Text> debugText;
    /// A spare object whose transform computes swirl directions; may be absent.
    engine::Handle<engine::Object> utilTransform;

    // ---- Audio sources (scene) ------------------------------------------------------------

    engine::Handle<engine::AudioSource> audioSuction;
    engine::Handle<engine::AudioSource> audioWoodHit;
    engine::Handle<engine::AudioSource> audioGlassHit;
    engine::Handle<engine::AudioSource> audioMetalHit;
    engine::Handle<engine::AudioSource> audioBeadHit;
    engine::Handle<engine::AudioSource> audioCounterTick;
    engine::Handle<engine::AudioSource> audioWin;
    /// Optional: played when a compartment reaches 100%.
    engine::Handle<engine::AudioSource> audioCompartmentFull;

    // ---- Run-time state: SDKs and flow ----------------------------------------------------

    /// The publishing SDK has reported ready.
    bool publisherApiInitialized = false;
    /// Level variant of this installation, from the remote value "Levels".
    int abTestAltLevelVariant = 0;
    /// Variant used when the remote value is missing or no integer.
    int defaultAbTestAltLevelVariant = 0;
    /// Play is enabled (set by `EnableGamePlay`, cleared by the completion sequence).
    bool gameInProgress = false;
    /// The first tap of this level was acknowledged by the publishing SDK.
    bool userTapped = false;
    /// The completion sequence has run for this level.
    bool levelComplete = false;
    /// The skin screen is open; board input is ignored.
    bool UIOpen = false;
    /// Beads home when play was enabled; the progress bar's zero point.
    int startingProgressRange = 0;
    /// Beads counted in homes at the last update.
    int totalBallsHome = 0;
    /// The completion swirl is running.
    bool swirlForcesEnabled = false;
    /// Set by the publishing SDK's rewarded event; cleared at each video request.
    bool rewardVideoCompleted = false;
    /// Blocks repeated taps on the bonus offer's play control for 3 s.
    bool playBonusLevelButtonPressed = false;

    // ---- Run-time state: the level in play ------------------------------------------------

    /// Index of the regular level in play (the saved "CurrentLevel" at its load).
    int currentLevelIndex = 0;
    /// Levels loaded so far in this run; reports and the built-in player watch it.
    int levelLoadCount = 0;
    /// Index of the alternative level in play, or -1.
    int altAbTestLevelIndex = -1;
    /// Completed passes through the regular level list.
    int completeGameIterationCount = 0;
    /// The level in play is a bonus level.
    bool playingBonusLevel = false;
    /// Skin pack of the bonus level in play, 0 when none.
    int bonusLevelSkinID = 0;
    /// `Skin` while the level is played with skin objects.
    SkinMode skinMode = SkinMode::Standard;
    /// Skin id of the pack in use (0 in standard mode).
    int currentSkinPackIndex = 0;
    /// Index in `uiButtonConfigs` of the layout in use.
    int currentUiButtonConfigID = 0;
    /// The active board and tube.
    engine::Handle<BoardController> board;
    engine::Handle<MagTubeController> magTube;
    /// The level's bead scales, scale mode, drop mode and drop index lists.
    std::vector<float> ballScales;
    MultiScaleBallMode multiScaleBallMode = MultiScaleBallMode::Random;
    DropMode ballDropMode = DropMode::Random;
    std::vector<int> RandomDropPointIndexes;
    std::vector<int> SwapDropPointIndexes;
    /// The level's colours after the pass shift; position i belongs to compartment i.
    std::vector<BallColor> ballColorsInLevel;
    /// Positions in `ballColorsInLevel` left out.
    std::vector<int> ColorIndexesToExclude;
    /// The level's skin ids; position i belongs to compartment i.
    std::vector<int> skinIdsInLevel;
    /// Skin id values left out.
    std::vector<int> skinIdsToExclude;
    /// The colours in play, in level order; entry j belongs to colour button j.
    std::vector<BallColor> finalColorsInLevel;
    /// The skin ids in play, in level order; entry j belongs to colour button j.
    std::vector<int> finalSkinIdsInLevel;
    /// Plain-bead template of the level's shape.
    engine::Handle<engine::Object> ballPrefab;
    /// The active board's drop points for escaped beads.
    std::vector<engine::Handle<engine::Object>> ballDropPoints;
    /// Beads created so far.
    int droppedBallCounter = 0;
    /// Step in the drop-position cycle; escaped-bead returns go on from it.
    int dropPointCounter = 0;
    /// Next entry of `ballScales` in the `Alternate` mode.
    int multiScaleCounter = 0;

    // ---- Run-time state: beads, beacons, coins --------------------------------------------

    /// Every bead of the level, in creation order.
    std::vector<engine::Handle<BallController>> balls;
    /// Beads grouped by colour, in order of their first bead.
    std::vector<BallColorList> ballColorLists;
    /// Beads grouped by skin object, in order of their first bead.
    std::vector<SkinObjectList> skinObjectLists;
    /// The beacon pool made at start-up.
    std::vector<engine::Handle<BeaconController>> beacons;
    /// Coin balance, a copy of the saved "EarnedCoins" refreshed when it changes.
    int EarnedCoins = 0;
    /// Random unlocks bought, a copy of the saved "RandomPurchaseCount".
    int RandomPurchaseCount = 0;
    /// Coins paid for the level just completed.
    int winnings = 0;
    /// Coin flights started so far; only the latest one moves the heads-up counter.
    int coinFlightCount = 0;
    /// Index of the win text shown.
    int currentWinTextIndex = 0;
    /// The gift meter in percent when the fill starts; after a partial fill, the value reached.
    int currentGiftRevealProgress = 0;
    /// Developer gesture: steps completed.
    int skinDevAccessTouchCount = 0;
    /// Developer gesture: scene time the timed press began, 0 when none.
    float skinDevAccessTouchStartTime = 0;
    /// Scene time the last suction sound and the last counter tick played, seconds.
    float lastSuctionSoundTime = 0;
    float lastCounterTickTime = 0;

    // ---- Engine calls ---------------------------------------------------------------------

    /// Registers the SDK handlers and starts the publishing SDK.
    void Awake() override;
    /// Shows the splash screen.
    void Start() override;
    /// Applies the swirl while it runs and sends beads out of the tube's reach back.
    void FixedUpdate() override;
    [[nodiscard]] bool WantsUpdate() const override { return false; }

    // ---- Start-up and game flow (GameManagerStartup.cpp) ----------------------------------

    void ShowSplashScreen();
    /// One-time preparation of the interface and the saved switches, 0.2 s after start.
    void PrepareGame();
    /// Sets the feature switches.
    void InitABTests();
    /// The publishing SDK's ready event: reads the level variant, schedules `HideSplashScreen`.
    void OnPublisherReadyEvent();
    /// Loads the first level under the splash and fades the splash out.
    void HideSplashScreen();
    /// Shows the tube and enables play, 1 s after the beads were created.
    void EnableGamePlay();
    /// Reports the level start to the publishing SDK until it acknowledges it.
    void FirstTap();
    /// Removes the beads and empties the bead lists before a reload.
    void Reset();
    /// `Reset`, then `LoadLevel`.
    void ShowInterstitialAd();
    /// Time scale 1, then `Reset` and `LoadLevel`.
    void InterstitialAdComplete();
    /// The remote "Levels" text as a variant: a 32-bit decimal integer with optional blanks
    /// around it and an optional sign, or nothing.
    [[nodiscard]] static std::optional<int> ParseLevelVariant(std::string_view text);

    // ---- Level selection and loading (GameManagerLevelLoading.cpp) -----------------------

    /// Chooses and builds the next level, then creates its beads.
    void LoadLevel();
    /// `currentLevelIndex` + `completeGameIterationCount` x (number of `levels`) + 1.
    [[nodiscard]] int GetUserFacingLevelNumber() const;
    /// Screen width / height is at least 0.65.
    [[nodiscard]] bool screenIsTabletAspect() const;
    /// Screen width / height is at most 0.47.
    [[nodiscard]] bool screenIsTallAspect() const;

    // ---- Colours and skins of a level (GameManagerColors.cpp) ----------------------------

    void InitFinalColorsInLevel();
    void InitFinalSkinsInLevel();
    /// Whether position `index` of the level's colours is left out.
    [[nodiscard]] bool isColorIndexExcludedFromLevel(int index) const;
    /// Whether skin id `index` (a value, not a position) is left out.
    [[nodiscard]] bool isSkinIdExcludedFromLevel(int index) const;
    /// The colour shifted by 12 per completed pass, wrapped at the number of schemes.
    [[nodiscard]] BallColor GetLevelColorWithIterationOffset(BallColor ballColor) const;
    /// The plain-bead template of `shape`, or an empty handle.
    [[nodiscard]] engine::Handle<engine::Object> GetBallPrefabFromShape(BallShape shape) const;
    /// The first entry of `skinObjects` of that kind, or none.
    [[nodiscard]] const SkinObjectData* GetSkinObjectData(SkinObject skinObject) const;
    /// The skin object of skin id `skinId` in the pack in use, `NonSkinObject` when the id is
    /// outside the pack.
    [[nodiscard]] SkinObject GetSkinObjectOfSkinId(int skinId) const;

    // ---- Bead spawning (GameManagerSpawning.cpp) ------------------------------------------

    /// Creates the level's beads and schedules `EnableGamePlay` after 1 s of real time.
    void InstantiateBeads();
    /// Creates one plain bead of `color` at world position `dropPoint`.
    void DropBallAtPoint(engine::Vec3 dropPoint, BallColor color);
    /// Creates one bead of `skinObject` at world position `dropPoint`.
    void DropSkinObjectAtPoint(engine::Vec3 dropPoint, SkinObject skinObject);
    /// Local scale of the next bead (the same on all axes).
    [[nodiscard]] engine::Vec3 GetBallScale();
    void AddBallToBallColorList(BallController& ball);
    void AddObjectToSkinObjectList(BallController& ball);

    // ---- Escaped beads (board: GameManagerBoardEscapedBeads.cpp) --------------------------

    /// Carries an escaped bead through the air to the next drop point.
    void MoveEscapedBallBackToBoard(BallController& ball);
    /// Lets a carried bead fall again.
    void BallMoveBackToBoardComplete(BallController& ball);
    /// Starts the return of every bead lying off the board (past the tube's bounds, which frame
    /// it, on an outer wall's ledge say) and not held by the tube; checked once a second of
    /// scene time while play is on.
    void ReturnBeadsOutOfReach();

    // ---- Colour buttons and beacons (board: GameManagerBoardButtons.cpp) ------------------

    void OnButton1Tapped();
    void OnButton2Tapped();
    void OnButton3Tapped();
    void OnButton4Tapped();
    void OnButton5Tapped();
    void OnButton6Tapped();
    /// Moves the selection marker onto button `buttonIndex` (from 0) of the layout in use.
    void UpdateSelectedButton(int buttonIndex);
    void ShowBeacons();
    void HideBeacons();
    /// Calls `ShowBeacons` twice a second of scene time while play is on and no finger is
    /// down, so that the beacons follow beads that roll or are dropped again without a change
    /// of the home count.
    void RefreshBeacons();

    // ---- Progress, completion and swirl (board: GameManagerBoardProgress.cpp) -------------

    /// Sum of the home counts of the board's compartments.
    [[nodiscard]] int CalculatedNumberOfBallsHome() const;
    /// Moves the progress bar and detects the win; called on every home count change.
    void UpdateBallTotals();
    /// Reports the completed level to the publishing SDK, 1 s after the win; once per level.
    void GameComplete();
    void StartSwirlForces();
    void ApplySwirlForces();

    // ---- Physics layers (board: GameManagerBoardLayers.cpp) -------------------------------

    /// Lets the layers of held beads (each tube's `noCollideWithBoundary`) and of swirling
    /// beads pass `boundaryLayer`; everything else keeps colliding. Run at every level load.
    void SetUpPhysicsLayers();

    // ---- Board sounds (board: GameManagerBoardSounds.cpp) ---------------------------------

    void PlayAudioCollisionEvent(BeadCollisionTypes collisionType, float collisionVelocity);
    void PlayAudioSuction();
    void PlayAudioCounterTick();
    void PlayAudioWin();
    /// The chord of a compartment that has just filled.
    void PlayAudioCompartmentFull();

    // ---- Level completion (GameManagerLevelEnd.cpp) ---------------------------------------

    /// The completion sequence, once per level.
    void PublisherGameComplete();
    /// The won coins fly from the win text's coin to the heads-up counter, which counts up from
    /// `from` to `to` as they land (at once when there is nothing to fly between).
    void FlyWonCoins(int from, int to);
    /// Coins of the current level.
    [[nodiscard]] int GetLevelWinCoinCount() const;
    /// Adds `wonCount` coins to the saved balance and shows it.
    void AddCoinWinnings(int wonCount);
    /// Whether the bonus offer is due after list position `levelNumber` by `insertBonusLevelsAt`.
    [[nodiscard]] bool InsertBonusLevelAtLevel(int levelNumber) const;
    /// Requests the rating prompt when the user-facing level number is listed.
    void CheckAppRater();
    void SpinAndScaleGoldStars(float spinDuration, float delay, bool hideBigStar);

    // ---- Gift meter (GameManagerGift.cpp) -------------------------------------------------

    /// Starts the gift meter fill at the end of the completion sequence.
    void StartGiftProgress();
    /// Shows the meter at `val` percent.
    void UpdateGiftProgress(float val);
    void CompleteGiftProgress();
    void OnGetTheGiftButtonPressed();
    void OnLoseTheGiftButtonPressed();
    void OnLoseTheGiftButtonPressedPublisher();

    // ---- Next-level controls and bonus levels (GameManagerNextLevel.cpp) ------------------

    void ShowNextLevelControls(bool disableRV);
    void GoToNextLevel();
    void ShowBonusLevelOffer();
    void PlayBonusLevelButton();
    void SkipBonusLevelButton();
    void SkipBonusLevelButtonPublisher();

    // ---- Rewarded videos (GameManagerRewardedVideo.cpp) -----------------------------------

    [[nodiscard]] bool isRewardedVideoAvailable();
    void ShowRewardedVideo(const std::string& placement);
    /// The publishing SDK's rewarded event.
    void OnReward(const std::string& placement);
    /// The ad mediation SDK's rewarded-video closed event.
    void RewardedVideoOnAdClosedEvent(const engine::RewardedVideoAdInfo& adInfo);
    /// A closed handler keyed by the publishing SDK's ad unit name.
    void RewardVideoAdClosed(const std::string& adUnit);
    /// The dispatcher of every closed video.
    void RewardVideoFinalResponseEvent(bool rewardGiven);
    void ShowRewardAdForBonusLevel();
    void RewardVideoForBonusLevelComplete(bool isCompleted);
    void ShowRewardAdForLevelSkip();
    void PublisherNotifyLevelFailedComplete();
    void RewardVideoForLevelSkipComplete(bool isCompleted);
    void PublisherRewardVideoForLevelSkipComplete();
    void RewardVideoLoaded(bool isLoaded);
    /// Gives and selects a random pack not yet owned after a watched gift video.
    void GiveGiftReward();

    // ---- Publishing SDK notifications (GameManagerSdkPublisher.cpp) -----------------------

    /// The level-started notification's completion callback.
    void PublisherLevelStarted();

    // ---- Skin ownership rules (skins: GameManagerSkinsRules.cpp, ...DevAccess.cpp) ------

    [[nodiscard]] std::vector<int> GetListOfUnacquiredSkinIDs() const;
    [[nodiscard]] std::vector<int> GetListOfRandomlySelectableSkinIDs() const;
    /// A random unowned pack that can be won by chance, 0 when none.
    [[nodiscard]] int GetRandomUnacquiredSkinID();
    /// A random pack other than the default and the selected one, 0 when none.
    [[nodiscard]] int GetAnyRandomNonDefaultSkinID();
    void OnSkinSelected(int SkinID);
    void OnSkinAcquired(int SkinID);
    void OnSkinDevAccessTouchStart(int uiItemNumber);
    void OnSkinDevAccessTouchStop(int uiItemNumber);

    // ---- Skin selection screen (skins: GameManagerSkinsScreen.cpp) ------------------------

    void InitSkinsUI();
    void RefreshSkinsUI(bool updateUI);
    void OnOpenSkinsUiPanel();
    void OnCloseSkinsUiPanel();

    // ---- Random unlock and coin purchases (skins: GameManagerSkinsPurchases.cpp) ----------

    void OnSelectRandomSkinSelected();
    void SetRandomSelectedSkinButton(int index);
    void DoFinalRandomSelectedSkinButton(int index);
    /// Takes `purchaseAmount` coins from the saved balance.
    void DeductCoinsForPurchase(int purchaseAmount);
    void OnWatchRVForCoinsSelected();

    // ---- Settings menu, switches, debug log (ui: GameManagerSettings.cpp) -----------------

    void SettingsButtonTapped();
    void ToggleSettingMenu();
    void ShowSettingMenu(bool visible);
    void PrivacyPolicyButtonTapped();
    void DataSettingsButtonTapped();
    void OnEnableVibrateButtonPressed();
    void OnDisableVibrateButtonPressed();
    void OnEnableAudioButtonPressed();
    void OnDisableAudioButtonPressed();
    /// Steps the saved drawing quality: auto, low, medium, high, auto again.
    void OnGraphicsQualityButtonPressed();
    void ShowGraphicsQuality();
    void SetVibrateActive(bool enableVibrate);
    void SetAudioActive(bool newAudioState);
    void OnEnableColourAssistButtonPressed();
    void OnDisableColourAssistButtonPressed();
    /// White at opacity 1 (`enabled`) or 0.6 for every image of `images`.
    static void EnableButtonState(const std::vector<engine::Handle<engine::Image>>& images,
                                  bool enabled);
    /// Appends a timed line to the debug log when it is enabled.
    void WriteToDebugText(const std::string& message);

    // ---- Colour assist (board: GameManagerBoardColourAssist.cpp) ---------------------------

    /// Colour assist is on: every colour in play carries its scheme's symbol.
    [[nodiscard]] bool ColourAssistOn() const { return colourAssist; }
    /// Switches colour assist, saves the choice and marks or clears what is on the board now.
    void SetColourAssist(bool on);
    /// The scheme of colour `color`; null for a value past the table.
    [[nodiscard]] const BallColorScheme* SchemeOf(BallColor color) const;
    /// Gives the board's beads, compartments, tube and colour buttons their symbols, or takes
    /// them away, as colour assist says.
    void ApplyColourAssist();
    /// Shows `icon` (a colour button's icon) with the symbol of `scheme` while colour assist is
    /// on, and hides it otherwise.
    void ShowButtonSymbol(engine::Image* icon, const BallColorScheme* scheme) const;

    // ---- Private state, read through these ------------------------------------------------

    /// Sound on.
    [[nodiscard]] bool AudioActive() const { return audioActive; }
    /// Kind of the rewarded video last started ("bonus", "skip", "coins", "gift").
    [[nodiscard]] const std::string& RewardedVideoType() const { return rewardedVideoType; }
    /// A random unlock is running (from the accepted tap to the payment, 3.125 s of game time).
    [[nodiscard]] bool RandomSkinSelectionInProgress() const {
        return randomSkinSelectionInProgress;
    }
    /// Closing the skin screen reloads the level (a selection or unlock was made).
    [[nodiscard]] bool TriggerLevelReloadOnSkinsUiClose() const {
        return triggerLevelReloadOnSkinsUiClose;
    }
    /// A coin video was asked for on the skin screen and has not closed.
    [[nodiscard]] bool WatchRVButtonInProgress() const { return watchRVButtonInProgress; }
    /// Seconds after its creation during which a bead ignores the surface.
    [[nodiscard]] float TimeAfterCreateToPreventSurfaceCollision() const {
        return timeAfterCreateToPreventSurfaceCollision;
    }

    // ---- Services and helpers shared by every concern (GameManagerServices.cpp) -----------

    /// The game of `scene`: the component on the object named "GameManager", or nullptr.
    [[nodiscard]] static GameManager* Of(const engine::Scene& scene);

    /// The scene's services; nullptr when the scene has none registered.
    [[nodiscard]] engine::TweenManager* Tweens() const;
    [[nodiscard]] engine::Store* GetStore() const;
    [[nodiscard]] engine::Publisher* GetPublisher() const;
    [[nodiscard]] engine::AdMediation* GetAdMediation() const;
    [[nodiscard]] engine::Haptics* GetHaptics() const;
    /// The value saved under `key`, its default when there is no store.
    [[nodiscard]] std::int32_t ReadSaved(const SavedKey& key) const;
    /// Saves `value` under `key` (nothing without a store).
    void WriteSaved(const SavedKey& key, std::int32_t value);
    /// A saved count; a negative one is corrected to the key's default and one above `maximum`
    /// to `maximum` (saved and logged).
    [[nodiscard]] std::int32_t ReadSavedCount(
        const SavedKey& key, std::int32_t maximum = std::numeric_limits<std::int32_t>::max());
    /// A saved index into a list of `count` entries called `what`; a negative one takes the
    /// key's default and one past the end wraps (saved and logged).
    [[nodiscard]] std::int32_t ReadSavedIndex(const SavedKey& key, int count, const char* what);
    /// As `ReadSavedIndex`, but one outside the list takes the key's default (saved and logged).
    [[nodiscard]] std::int32_t ReadSavedChoice(const SavedKey& key, int count, const char* what);
    /// Calls `operation` on this manager after `seconds` of real time, unless it is gone.
    void DelayedCall(float seconds, void (GameManager::*operation)());
    /// A completion callback named `name` that calls `operation` on this manager if it lives.
    [[nodiscard]] engine::CompletionCallback Callback(std::string name,
                                                      void (GameManager::*operation)());
    /// Shows or hides the object of a component reference; nothing when it is empty.
    static void SetShown(const engine::Component* element, bool shown);
    template <class T>
    static void SetShown(const engine::Handle<T>& element, bool shown) {
        SetShown(static_cast<const engine::Component*>(element.Get()), shown);
    }
    /// Sets a text reference's text; nothing when it is empty.
    static void SetText(const engine::Handle<engine::Text>& text, const std::string& value);

private:
    // ---- Fixed settings -------------------------------------------------------------------

    bool audioActive = true;
    bool colourAssist = false;
    int showBonusLevelEveryNLevels = 10;
    float SplashScreenDuration = 2;
    float SplashScreenFadeDuration = 0.25f;
    int numberOfBeadsToShine = 3;
    int minimumTotalBallCountToEnableBeadShine = 80;
    float timeAfterCreateToPreventSurfaceCollision = 0.5f;
    std::string rewardedVideoType = "bonus";
    engine::Ease BonusButtonEaseIn = engine::Ease::InOutQuint;
    float BonusButtonEaseDuration = 0.75f;
    float minTimeBetweenSuctionSounds = 0.05f;
    float minTimeBetweenCounterTickSounds = 0.05f;
    float skinDevAccessTouchDuration = 2;

    // ---- Private state of the skin screen and purchases -----------------------------------

    std::vector<engine::Handle<SkinSelectButtonController>> randomCandidates;
    bool randomSkinSelectionInProgress = false;
    bool preventSkinsUiFromClosing = false;
    bool triggerLevelReloadOnSkinsUiClose = false;
    bool watchRVButtonInProgress = false;
    /// Scene time of the next check for beads out of the tube's reach, seconds.
    double nextReachCheckTime = 0;
    /// Scene time of the next `RefreshBeacons`, seconds.
    double nextBeaconRefreshTime = 0;

    // ---- Private steps ----------------------------------------------------------------------

    void CompleteRandomSelectionProcess();
    /// Shows `skinsUiNotEnoughCoinsText` for a moment.
    void ShowNotEnoughCoins();
    /// Whether `SkinID` names a pack; reports one that does not, for `operation`.
    [[nodiscard]] bool IsSkinId(int SkinID, const char* operation) const;
    /// The developer gesture's reward: every pack not announced only becomes owned.
    void GrantEverySkinForDevelopers();
    /// A copy of `prefab` at world `dropPoint` with the next scale, a random turn and spin,
    /// initialised by `init`, parented to the board and appended to `balls`; null (the copy
    /// destroyed) when the template carries no `BallController`.
    BallController* SpawnBead(const engine::Object& prefab, engine::Vec3 dropPoint,
                              const std::function<void(BallController&)>& init);
    /// Level choice of `LoadLevel`: test, bonus or regular (with its alternative).
    void ChooseLevel();
    /// Copies `source` as the level in play and makes it `currentLevel`.
    void UseLevelCopy(const LevelController& source);
    /// Tints and lays out the colour-button layout for the final list.
    void LayOutColorButtons();
    /// Activates the level's board and tube and deactivates the others.
    void ActivateBoardAndTube();
    /// Sets the tube to entry 0 of the final list and parks it at the board's start point.
    void PrepareMagTube();
    /// Writes the level title.
    void SetLevelTitle(const std::string& title);
    /// Copy of the level in play made by the last non-test load; deactivated by the next.
    engine::Handle<engine::Object> levelCopy;
    /// Test mode plays the scene's level itself: its colours as authored, kept at its first load
    /// so that each load shifts them from there.
    void UseAuthoredTestLevelColors(LevelController& level);
    engine::Handle<LevelController> testLevelColorsOf;
    std::vector<BallColor> testLevelColors;

    // ---- Private state and steps of the level end and rewarded videos ---------------------

    /// A rewarded video was asked for and its closed event has not come yet.
    bool rewardedVideoPending = false;
    /// A watched skip video's level-completed notification awaits its callback.
    bool levelSkipInProgress = false;
    /// The declined ten-times reward awaits the publishing SDK's callback.
    bool skipBonusRewardPending = false;
    /// The refused gift awaits the publishing SDK's callback.
    bool loseGiftPending = false;

    /// `a` + `b`, held within the 32-bit range.
    [[nodiscard]] static std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b);
    /// The level in play reported its win, or every bead of it is home (or it has none).
    [[nodiscard]] bool LevelInPlayIsWon() const;
    /// The `levelLoadCount` of the level whose completion was last reported to the SDK.
    int completionReportedForLoad = -1;
    /// Reads the win text index and writes the text.
    void ShowWinText();
    /// Hides the tube and the play controls and brings in the level-complete panel.
    void ShowLevelCompletePanel();
    /// Moves the saved level position on after a regular level; true when the bonus offer
    /// follows (it is scheduled here).
    bool AdvanceSavedLevelPosition();
    /// The level end is on screen and no video plays: the player's choices there count.
    [[nodiscard]] bool LevelEndTakesChoices() const;
    /// Slides the ten-times button in and fades in its decline text.
    void ShowTenTimesOffer();
    /// Slides the bonus level offer to its end position.
    void SlideBonusLevelOfferOut();
    /// Lets the bonus offer's play control work again.
    void ReleasePlayBonusLevelButton();
    /// Records `type`, holds game time and asks for a video, unless one is pending.
    void StartRewardedVideo(const char* type, const std::string& placement);
    /// Hands a closed video's outcome to the dispatcher, once per video shown.
    void SettleRewardedVideo();
    /// Pays a watched coin video.
    void GiveCoinVideoReward();
    /// Restarts or stops the pulse of an element's `ButtonPulseController`, if it has one.
    static void RestartPulseOf(const engine::Component* element);
    static void StopPulseOf(const engine::Component* element);
};

/// Registers the game's own component classes with the type registry (idempotent).
void RegisterGameComponents();

}  // namespace magbeads
