/*
 * Builds the level that is about to be played. LoadLevel drives the whole sequence: it restores
 * the saved counts, lets ChooseLevel settle the level and skin mode, takes over the level's
 * settings, lays out the colour buttons, sets up board and tube, and finally creates the beads.
 * Later steps read what earlier ones stored, such as currentLevel, the final colour or skin lists
 * and the board and magTube handles, so the order must be kept. Levels from the lists are played
 * as copies, which lets the load change their colours without touching the originals.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "board/BoardController.h"
#include "board/MagTubeController.h"
#include "data/LevelController.h"
#include "game/GameManager.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/Physics.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Scene.h"
#include "platform/ui/Screen.h"
#include "skins/SkinPackRules.h"

namespace magbeads {

namespace {
// Aspects are width over height: 3:4 gives 0.75 and counts as tablet, 9:16 gives 0.5625 and is
// neither, 9:20 gives 0.45 and counts as tall.
constexpr float kTabletAspect = 0.65f;
constexpr float kTallAspect = 0.47f;
constexpr float kTabletScale = 0.5f;
constexpr float kTallButtonRowY = 330;

float ScreenAspect(const engine::Scene& scene) {
    engine::Vec2 size = engine::ScreenOf(scene);
    // A screen without height gives 0, which avoids a division by zero and falls on the tall side
    // of the test.
    return size.y > 0 ? size.x / size.y : 0;
}

void SetUniformScale(const engine::Component* element, float scale) {
    if (element != nullptr)
        element->GetObject().GetTransform().SetLocalScale({scale, scale, scale});
}

engine::RectTransform* FirstChildRect(const engine::RectTransform* panel) {
    if (panel == nullptr || panel->GetObject().ChildCount() == 0)
        return nullptr;
    return panel->GetObject().Child(0).GetComponent<engine::RectTransform>();
}

engine::RectTransform* RectOf(const engine::Component* element) {
    return element ? element->GetObject().GetComponent<engine::RectTransform>() : nullptr;
}

// An index into a list of `count` that scene checks should have kept in range; outside it,
// wraps and says so.
constexpr std::int64_t kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// The most passes through `levels` levels whose level numbers an int still holds.
std::int32_t MostPasses(size_t levels) {
    // The last level of a pass has the number (passes + 1) * levels, hence the minus one. For 100
    // levels the limit is 21474835 passes, whose last number is 2147483600. An empty list is
    // treated as one level to avoid dividing by zero.
    return static_cast<std::int32_t>(kMaxInt / std::max<std::int64_t>(levels, 1) - 1);
}

// The most random unlocks bought whose next price an int still holds.
std::int32_t MostPurchases(std::int32_t starting, std::int32_t increment) {
    // A price that does not rise sets no limit, so only the counter itself is bounded, with room
    // left for one more purchase.
    if (increment <= 0)
        return static_cast<std::int32_t>(kMaxInt - 1);
    // Solves starting + count * increment <= kMaxInt for count. With 250 for both, the limit is
    // 8589933 purchases and the price then is 2147483500.
    return static_cast<std::int32_t>((kMaxInt - starting) / increment);
}

int WrapIndex(int index, size_t count, const char* what) {
    int n = static_cast<int>(count);
    // An empty list has nothing to wrap into, so the index comes back unchanged and the caller
    // must not use it for access.
    if (n == 0 || (index >= 0 && index < n))
        return index;
    // The second remainder brings negative values into range: with 4 entries, 5 becomes 1 and -1
    // becomes 3.
    int wrapped = ((index % n) + n) % n;
    engine::Warn() << what << " " << index << " is outside the " << n << " entries; using "
                   << wrapped;
    return wrapped;
}

}  // namespace

int GameManager::GetUserFacingLevelNumber() const {
    // Passes already completed count in full: index 4 in the third pass through 50 levels gives 4
    // + 2 * 50 + 1 = 105. The arithmetic is 64-bit so that the product cannot overflow before the
    // clamp.
    const std::int64_t number =
        std::int64_t{currentLevelIndex} +
        std::int64_t{completeGameIterationCount} * static_cast<std::int64_t>(levels.size()) + 1;
    return static_cast<int>(std::clamp<std::int64_t>(number, kMinInt, kMaxInt));
}

bool GameManager::screenIsTabletAspect() const {
    return ScreenAspect(GetScene()) >= kTabletAspect;
}

bool GameManager::screenIsTallAspect() const {
    return ScreenAspect(GetScene()) <= kTallAspect;
}

void GameManager::LoadLevel() {
    engine::Scene& scene = GetScene();
    // Raised before anything else, so a win callback still pending from the previous load is no
    // longer taken as a report for this one.
    ++levelLoadCount;

    engine::Physics::SetGravity(scene, {0, defaultGravity, 0});
    SetUpPhysicsLayers();
    swirlForcesEnabled = false;
    userTapped = false;
    SetShown(SettingsButton, true);
    ShowSettingMenu(false);
    SetShown(TapToStartImage, false);

    // The forced level goes through the store because ChooseLevel reads its position from there,
    // so this has to come before that call.
    if (ForceToLevelID >= 1)
        WriteSaved(SavedKeys::CurrentLevel, ForceToLevelID);
    // Passes past these would give level numbers or prices that no int holds.
    completeGameIterationCount =
        ReadSavedCount(SavedKeys::GameIterationCount, MostPasses(levels.size()));
    EarnedCoins = ReadSavedCount(SavedKeys::EarnedCoins);
    RandomPurchaseCount =
        ReadSavedCount(SavedKeys::RandomPurchaseCount,
                       MostPurchases(StartingRandomPurchaseAmount, RandomPurchaseIncrementAmount));
    nextRandomUnlockAmount = RandomUnlockPrice(StartingRandomPurchaseAmount, RandomPurchaseCount,
                                               RandomPurchaseIncrementAmount);
    SetText(skinsUnlockRandomButtonCoinCountText, std::to_string(nextRandomUnlockAmount));
    SetText(skinsUiWatchRVButtonCoinCountText, std::to_string(WatchRVRewardAmount));

    // The counts above must be loaded by now, since the level title is built from
    // completeGameIterationCount.
    ChooseLevel();
    LevelController* level = currentLevel.Get();
    // ChooseLevel leaves no level when the chosen list entry is empty or the list has none. The
    // steps below all depend on the level's settings, so the load ends here.
    if (level == nullptr) {
        engine::Warn() << "no level to load";
        return;
    }

    if (playingBonusLevel) {
        // An id that is already set is kept. Otherwise a level that uses skins prefers one the
        // player does not have yet, and a level without skins drops back to plain colours.
        if (bonusLevelSkinID >= 1) {
            skinMode = SkinMode::Skin;
            currentSkinPackIndex = bonusLevelSkinID;
        } else if (level->bonusLevelUseSkins) {
            int id = GetRandomUnacquiredSkinID();
            // An id of 0 means that no unacquired skin was found.
            if (id == 0)
                id = GetAnyRandomNonDefaultSkinID();
            bonusLevelSkinID = id;
            currentSkinPackIndex = id;
            skinMode = SkinMode::Skin;
        } else {
            skinMode = SkinMode::Standard;
            currentSkinPackIndex = 0;
            bonusLevelSkinID = 0;
        }
    } else {
        // Clearing the id on a regular level makes a later bonus level pick a new skin.
        bonusLevelSkinID = 0;
    }

    SetShown(GameCompletePanel, false);
    SetShown(GoToNextButton, false);
    if (engine::Object* celebration = WinCelebration.Get())
        celebration->SetActive(false);
    SetShown(WinText, false);
    SetShown(ProgressContainer, false);
    SetShown(BonusLevel10xButton, false);
    SetShown(SkipBonusLevelRewardText, false);
    SetShown(TapToStartImage, true);
    SetShown(TapToStartText, true);
    SetText(TapToStartText, "Loading beads...");
    SetText(HudCoinCountText, std::to_string(EarnedCoins));

    if (screenIsTabletAspect()) {
        SetUniformScale(TapToStartImage.Get(), kTabletScale);
        SetUniformScale(skinButtonsContainer.Get(), kTabletScale);
        SetUniformScale(GiftBackground.Get(), kTabletScale);
        SetUniformScale(GiftFill.Get(), kTabletScale);
        SetUniformScale(GiftSkinImageContainer.Get(), kTabletScale);
    }

    // Both counters drive repeating patterns in the bead creation, so resetting them starts the
    // pattern at its beginning for each load.
    dropPointCounter = 0;
    multiScaleCounter = 0;
    numBalls = level->BallCount;
    ballScale = level->BallScale;
    ballScales = level->BallScales;
    // Has to run before the loop below, which rewrites the level's colours in place. A test level
    // is not a copy, so its colours must first be put back to the ones it started with.
    if (enableTestLevel)
        UseAuthoredTestLevelColors(*level);
    for (BallColor& c : level->colorsInLevel)
        c = GetLevelColorWithIterationOffset(c);
    ballColorsInLevel = level->colorsInLevel;

    multiScaleBallMode = level->multiScalleBallMode;
    ballPrefab = GetBallPrefabFromShape(level->ballShape);
    skinIdsInLevel = level->skinIdsInLevel;
    skinIdsToExclude = level->skinIdsToExclude;
    ballDropMode = level->ballDropMode;
    RandomDropPointIndexes = level->randomDropPointIndexes;
    SwapDropPointIndexes = level->swapDropPointIndexes;
    ColorIndexesToExclude = level->colorIndexesToExclude;

    if (skinMode == SkinMode::Skin)
        InitFinalSkinsInLevel();
    else
        InitFinalColorsInLevel();
    // Reads the final colour or skin list filled just above, and sets currentUiButtonConfigID for
    // the row adjustment that follows.
    LayOutColorButtons();
    // The layout id may still be out of range when no layout has matched so far, so it is checked
    // before it is used as an index.
    if (screenIsTallAspect() && currentUiButtonConfigID >= 0 &&
        currentUiButtonConfigID < static_cast<int>(uiButtonConfigs.size())) {
        const UIButtonConfig& config = uiButtonConfigs[currentUiButtonConfigID];
        if (engine::RectTransform* row = FirstChildRect(config.buttonConfigPanel.Get()))
            row->anchoredPosition.y = kTallButtonRowY;
    }

    ActivateBoardAndTube();
    if (engine::Object* surface = Surface.Get()) {
        surface->SetActive(level->enableSurface);
        if (level->enableSurface && level->surfaceMaterial) {
            if (auto* renderer = surface->GetComponent<engine::MeshRenderer>())
                renderer->SetMaterial(level->surfaceMaterial);
        }
    }

    levelComplete = false;
    // The bead loop runs until this counter passes numBalls; left at its old value, it would end
    // the loop before a new bead was dropped.
    droppedBallCounter = 0;
    if (BoardController* b = board.Get()) {
        b->InitBoard(*this, level->boardColor);
        b->rotationSpeed = level->boardRotationSpeed;
    }
    if (engine::Camera* camera = engine::Camera::Main(scene))
        camera->backgroundColor = level->backgroundColor;

    // Needs the tube and board chosen by ActivateBoardAndTube as well as the final colour or skin
    // list.
    PrepareMagTube();
    RefreshSkinsUI(false);
    // Comes last because the beads take their drop points from the board and their scale, shape
    // and colours from the values set above.
    InstantiateBeads();
}

// Settles currentLevel, the skin mode and the title. A test level keeps the level that is already
// set; otherwise a pending bonus request wins over the regular saved position. currentLevel can
// end up empty, which LoadLevel checks.
void GameManager::ChooseLevel() {
    if (enableTestLevel) {
        SetShown(StarBarContainer, false);
        SetLevelTitle("TEST LEVEL");
        const LevelController* test = currentLevel.Get();
        if (test != nullptr && test->bonusLevelUseSkins) {
            skinMode = SkinMode::Skin;
            currentSkinPackIndex = GetAnyRandomNonDefaultSkinID();
        } else {
            skinMode = SkinMode::Standard;
            currentSkinPackIndex = 0;
            bonusLevelSkinID = 0;
        }
        return;
    }

    // The copy of the previous level has served its purpose.
    if (engine::Object* previous = levelCopy.Get())
        GetScene().Destroy(previous);
    // Clearing both handles makes a failed choice visible as an empty currentLevel rather than
    // leaving the previous level in place.
    levelCopy.Reset();
    currentLevel.Reset();

    bool bonus = ReadSaved(SavedKeys::PlayBonusLevel) == 1;
    if (bonus && bonusLevels.empty()) {
        engine::Warn() << "a bonus level was asked for but there are none; playing the "
                          "regular level";
        // The request is cleared here too, or each following load would ask for a bonus level
        // again and repeat the warning.
        WriteSaved(SavedKeys::PlayBonusLevel, 0);
        bonus = false;
    }
    if (bonus) {
        SetShown(openSkinsUIButton, false);
        skinMode = SkinMode::Standard;
        currentSkinPackIndex = 0;
        playingBonusLevel = true;
        // The request is used up on loading, so the next load returns to the regular levels.
        WriteSaved(SavedKeys::PlayBonusLevel, 0);
        int b = ReadSavedCount(SavedKeys::CurrentBonusLevel);
        // The bonus levels repeat in order: with 3 of them, a saved 2 plays the last and saves 3,
        // and the next bonus load turns 3 back into 0.
        if (b >= static_cast<int>(bonusLevels.size())) {
            WriteSaved(SavedKeys::CurrentBonusLevel, 0);
            b = 0;
        }
        if (const LevelController* source = bonusLevels[b].Get())
            UseLevelCopy(*source);
        WriteSaved(SavedKeys::CurrentBonusLevel, b + 1);
        SetLevelTitle("BONUS LEVEL");
    } else {
        SetShown(openSkinsUIButton, true);
        if (ReadSaved(SavedKeys::SkinMode) == 1) {
            skinMode = SkinMode::Skin;
            currentSkinPackIndex = ReadSavedChoice(
                SavedKeys::CurrentSkinID, static_cast<int>(skinPacks.size()), "skin packs");
        } else {
            skinMode = SkinMode::Standard;
            currentSkinPackIndex = 0;
        }
        playingBonusLevel = false;
        // The same saved position indexes either list, so the skin mode has to be known before the
        // index is read and checked against the list's size.
        const auto& list = skinMode == SkinMode::Skin ? skinLevels : levels;
        int c = ReadSavedIndex(SavedKeys::CurrentLevel, static_cast<int>(list.size()),
                               skinMode == SkinMode::Skin ? "skin levels" : "levels");
        currentLevelIndex = c;
        altAbTestLevelIndex = -1;
        // The first entry that matches both the level and the test variant wins; -1 means that no
        // alternative applies.
        for (const AbTestAltLevel& alt : AbTestAltLevels) {
            if (alt.LevelIndex == c && alt.AbVariant == abTestAltLevelVariant) {
                altAbTestLevelIndex = alt.AltLevelIndex;
                break;
            }
        }
        int index = c;
        if (altAbTestLevelIndex >= 0) {
            index = altAbTestLevelIndex;
            if (index >= static_cast<int>(list.size())) {
                engine::Warn() << "alternative level " << index << " is past the " << list.size()
                               << " levels in use; playing level " << c;
                index = c;
            }
        }
        // This check also covers an empty list, for which no index is valid and currentLevel stays
        // empty.
        if (index >= 0 && index < static_cast<int>(list.size())) {
            if (const LevelController* source = list[index].Get())
                UseLevelCopy(*source);
        }
        // The number comes from currentLevelIndex and not from the alternative index, so players
        // of either variant see the same level number.
        SetLevelTitle("LEVEL " + std::to_string(GetUserFacingLevelNumber()));
    }
    SetShown(StarBarContainer, false);
}

void GameManager::UseAuthoredTestLevelColors(LevelController& level) {
    // On a repeated load of the same test level the remembered colours are restored. Without this,
    // the colour change in LoadLevel would be applied on top of the previous one each time.
    if (testLevelColorsOf.Get() == &level) {
        level.colorsInLevel = testLevelColors;
        return;
    }
    testLevelColorsOf = &level;
    testLevelColors = level.colorsInLevel;
}

// Plays a copy so that colour changes stay out of the source level. levelCopy keeps hold of the
// copied object so that the next ChooseLevel can destroy it.
void GameManager::UseLevelCopy(const LevelController& source) {
    engine::Object* copy = GetScene().Instantiate(source.GetObject());
    levelCopy = copy;
    currentLevel = copy->GetComponent<LevelController>();
}

void GameManager::SetLevelTitle(const std::string& title) {
    SetText(LevelText, title);
}

// Fills the layout whose numColorsForLevel equals the number of colours or skins and hides the
// others. The matching panel is not shown here; PublisherLevelStarted does that through
// currentUiButtonConfigID. If two layouts match, the later one becomes current.
void GameManager::LayOutColorButtons() {
    const bool skin = skinMode == SkinMode::Skin;
    const size_t n = skin ? finalSkinIdsInLevel.size() : finalColorsInLevel.size();
    bool matched = false;
    for (size_t i = 0; i < uiButtonConfigs.size(); ++i) {
        const UIButtonConfig& config = uiButtonConfigs[i];
        if (config.numColorsForLevel != static_cast<int>(n)) {
            SetShown(config.buttonConfigPanel, false);
            continue;
        }
        matched = true;
        currentUiButtonConfigID = static_cast<int>(i);
        for (size_t j = 0; j < config.buttons.size() && j < n; ++j) {
            engine::Image* button = config.buttons[j].Get();
            // The icon list may be shorter than the button list, in which case the button is still
            // coloured but has no icon.
            engine::Image* icon = j < config.skinIcons.size() ? config.skinIcons[j].Get() : nullptr;
            if (skin) {
                const SkinObjectData* data =
                    GetSkinObjectData(GetSkinObjectOfSkinId(finalSkinIdsInLevel[j]));
                if (button != nullptr && data != nullptr)
                    button->color = data->SpriteColor;
                if (icon != nullptr) {
                    icon->GetObject().SetActive(true);
                    icon->sprite = data ? data->SkinObjectIcon : nullptr;
                }
            } else {
                // The colour's enum value serves as an index into ballColorSchemes, so it is
                // checked against the size first.
                auto c = static_cast<size_t>(finalColorsInLevel[j]);
                if (button != nullptr && c < ballColorSchemes.size())
                    button->color = ballColorSchemes[c].SpriteColor;
                ShowButtonSymbol(icon, SchemeOf(finalColorsInLevel[j]));
            }
        }
        // The marker starts on the first button, in line with PrepareMagTube, which gives the tube
        // the first colour or skin.
        engine::RectTransform* marker = RectOf(config.SelectedButtonImage.Get());
        engine::RectTransform* first =
            config.buttons.empty() ? nullptr : RectOf(config.buttons[0].Get());
        if (marker != nullptr && first != nullptr)
            marker->anchoredPosition = first->anchoredPosition;
        if (screenIsTabletAspect())
            SetUniformScale(FirstChildRect(config.buttonConfigPanel.Get()), kTabletScale);
    }
    if (!matched) {
        engine::Warn() << "no colour-button layout serves " << n << " colours; keeping layout "
                       << currentUiButtonConfigID;
    }
}

// Dereferences currentLevel without a test, so it may only run once a level has been chosen.
// Exactly one list position is picked for the board and one for the tube, and the other objects
// are switched off.
void GameManager::ActivateBoardAndTube() {
    const LevelController& level = *currentLevel;
    // If the chosen entry is missing, the handles stay empty instead of pointing at the previous
    // level's board or tube; later steps test for that.
    board.Reset();
    magTube.Reset();
    int b = WrapIndex(level.boardIndex, boards.size(), "boardIndex");
    for (size_t i = 0; i < boards.size(); ++i) {
        if (BoardController* candidate = boards[i].Get()) {
            bool chosen = static_cast<int>(i) == b;
            candidate->GetObject().SetActive(chosen);
            if (chosen)
                board = candidate;
        }
    }
    int t = WrapIndex(level.magTubeIndex, magTubes.size(), "magTubeIndex");
    for (size_t i = 0; i < magTubes.size(); ++i) {
        if (MagTubeController* candidate = magTubes[i].Get()) {
            bool chosen = static_cast<int>(i) == t;
            candidate->GetObject().SetActive(chosen);
            if (chosen)
                magTube = candidate;
        }
    }
}

void GameManager::PrepareMagTube() {
    MagTubeController* tube = magTube.Get();
    if (tube == nullptr)
        return;
    if (skinMode == SkinMode::Skin) {
        if (!finalSkinIdsInLevel.empty())
            tube->SetMagTubeSkin(GetSkinObjectOfSkinId(finalSkinIdsInLevel[0]));
    } else if (!finalColorsInLevel.empty()) {
        tube->SetMagTubeColor(finalColorsInLevel[0]);
    }
    tube->downScaleThreshold = currentLevel->downScaleThreshold;
    engine::Transform& t = tube->GetTransform();
    if (const BoardController* b = board.Get()) {
        if (const engine::Object* start = b->magTubeStartPosition.Get()) {
            engine::Vec3 p = start->GetTransform().Position();
            // Only x and z come from the board's start position; the tube keeps its own height.
            t.SetPosition({p.x, t.Position().y, p.z});
        }
    }
    // ActivateBoardAndTube switched the tube on; once set up, it is hidden again at the end of the
    // load.
    tube->GetObject().SetActive(false);
}

}  // namespace magbeads
