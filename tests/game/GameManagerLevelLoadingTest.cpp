/*
 * Loads levels from many saved states and checks which level is played and how the scene is set up
 * for it: title, colours, skins, board, tube, buttons, coins and prices. Most tests build a
 * LoadingScene, whose level templates carry tags such as "levels/4", so that a test can name the
 * list and index the played copy came from. The usual order is to save keys or set fields on the
 * GameManager, call LoadLevel, and read the results from the manager, the scene and the save. Most
 * tests that load a second level call Reset first. Saved values out of range must be corrected,
 * written back and logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "GameTestContext.h"
#include "platform/components/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace magbeads::test {
namespace {

using Saved = std::vector<std::pair<const SavedKey*, int>>;

// A playable scene of `levels` regular levels (and as many skin levels), six skin packs, a
// level title and `bonus` bonus levels.
struct LoadingScene {
    GameTestContext ctx;
    engine::Text* title = nullptr;

    explicit LoadingScene(int levels, int bonus = 0, engine::Vec2 screen = {1242, 2688})
        : ctx(screen) {
        ctx.AddPlayableScene(levels);
        for (int i = 0; i < bonus; ++i) {
            // Each template is tagged with its list and index, which is how a test tells a bonus
            // level from a regular or skin level with the same index.
            ctx.gm->bonusLevels.emplace_back(
                ctx.AddLevelTemplate("bonusLevels/" + std::to_string(i)));
        }
        // All six packs hold the same two kinds of object, since these tests care about which pack
        // is chosen and not about what is in it.
        ctx.gm->skinPacks.resize(6);
        for (SkinPack& pack : ctx.gm->skinPacks)
            pack.skinsInPack = {SkinObject::Apple, SkinObject::Banana};
        // Each kind used by the packs needs its own entry with a bead template, because the packs
        // name only the kind.
        for (SkinObject kind : {SkinObject::Apple, SkinObject::Banana}) {
            SkinObjectData data;
            data.skinObject = kind;
            data.skinObjectPrefab = ctx.AddBeadTemplate(std::string(EnumName(kind)), true, kind);
            ctx.gm->skinObjects.push_back(data);
        }
        engine::Object* t = ctx.scene.CreateObject("LevelTitle");
        title = t->AddComponent<engine::Text>();
        ctx.gm->LevelText = title;
        // Comes last, when the levels, packs and title are all in place.
        ctx.Begin();
    }
};

// One row of the table: the scene's size, the saved keys and an optional change to the manager,
// followed by what the load must give.
struct ChoiceCase {
    const char* name;
    int levels = 30;
    int bonus = 0;
    Saved saved;
    // May be empty; the loop checks for that, because calling an empty std::function throws.
    std::function<void(GameManager&)> setup;
    const char* played;
    const char* title;
    int levelIndex;
    // Lists only the keys worth checking after the load; an empty list means that the row makes no
    // claim about the save.
    Saved savedAfter;
};

TEST(GameManagerLevelLoading, ChoosesTheLevelFromTheSavedProgress) {
    // Two entries for the same level and the same variant, 40 and 41, so the row that expects
    // level 40 proves that the first match wins.
    const std::vector<AbTestAltLevel> twoAlternatives{{3, 1, 40}, {3, 1, 41}};
    // The title counts on over the passes: position 4 with two passes of 30 levels reads 2 x 30 +
    // 4 + 1 = 65. A replaced level keeps the number of the one it stands in for, so index 40
    // played at position 3 is still "LEVEL 4". A position past the list wraps, 35 mod 30 = 5,
    // while a negative value falls back to 0. Bonus index 3 of three levels restarts at 0 and
    // saves 1 for the next time.
    const ChoiceCase cases[] = {
        {"a fresh store plays the first level", 30, 0, {}, {}, "levels/0", "LEVEL 1", 0, {}},
        {"the third pass counts on from the list's end",
         30,
         0,
         {{&SavedKeys::CurrentLevel, 4}, {&SavedKeys::GameIterationCount, 2}},
         {},
         "levels/4",
         "LEVEL 65",
         4,
         {}},
        {"the first alternative of the player's variant replaces the level",
         42,
         0,
         {{&SavedKeys::CurrentLevel, 3}},
         [&](GameManager& gm) {
             gm.AbTestAltLevels = twoAlternatives;
             gm.abTestAltLevelVariant = 1;
         },
         "levels/40",
         "LEVEL 4",
         3,
         {}},
        {"another variant plays the regular level",
         42,
         0,
         {{&SavedKeys::CurrentLevel, 3}},
         [&](GameManager& gm) { gm.AbTestAltLevels = twoAlternatives; },
         "levels/3",
         "LEVEL 4",
         3,
         {}},
        {"an alternative for variant 0 applies without a remote value",
         30,
         0,
         {{&SavedKeys::CurrentLevel, 3}},
         [](GameManager& gm) {
             gm.AbTestAltLevels = {{3, 0, 5}};
         },
         "levels/5",
         "LEVEL 4",
         3,
         {}},
        {"skin mode plays the skin list but counts regular levels",
         30,
         0,
         {{&SavedKeys::SkinMode, 1},
          {&SavedKeys::CurrentSkinID, 5},
          {&SavedKeys::CurrentLevel, 2},
          {&SavedKeys::GameIterationCount, 1}},
         {},
         "skinLevels/2",
         "LEVEL 33",
         2,
         {}},
        {"a bonus index past the bonus list restarts it",
         30,
         3,
         {{&SavedKeys::PlayBonusLevel, 1}, {&SavedKeys::CurrentBonusLevel, 3}},
         {},
         "bonusLevels/0",
         "BONUS LEVEL",
         0,
         {{&SavedKeys::CurrentBonusLevel, 1}, {&SavedKeys::PlayBonusLevel, 0}}},
        {"bonus levels are played in turn",
         30,
         3,
         {{&SavedKeys::PlayBonusLevel, 1}, {&SavedKeys::CurrentBonusLevel, 1}},
         {},
         "bonusLevels/1",
         "BONUS LEVEL",
         0,
         {{&SavedKeys::CurrentBonusLevel, 2}}},
        {"a forced level is saved and played",
         30,
         0,
         {{&SavedKeys::CurrentLevel, 2}},
         [](GameManager& gm) { gm.ForceToLevelID = 7; },
         "levels/7",
         "LEVEL 8",
         7,
         {{&SavedKeys::CurrentLevel, 7}}},
        {"a saved level past the list wraps and is saved wrapped",
         30,
         0,
         {{&SavedKeys::CurrentLevel, 35}},
         {},
         "levels/5",
         "LEVEL 6",
         5,
         {{&SavedKeys::CurrentLevel, 5}}},
        {"a negative saved level takes the default",
         30,
         0,
         {{&SavedKeys::CurrentLevel, -3}},
         {},
         "levels/0",
         "LEVEL 1",
         0,
         {{&SavedKeys::CurrentLevel, 0}}},
        {"a negative pass count takes the default",
         30,
         0,
         {{&SavedKeys::GameIterationCount, -1}},
         {},
         "levels/0",
         "LEVEL 1",
         0,
         {{&SavedKeys::GameIterationCount, 0}}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadingScene s(c.levels, c.bonus);
        for (const auto& [key, value] : c.saved)
            s.ctx.Save(*key, value);
        // Runs after the keys are saved and just before the load, so a field set here, such as
        // ForceToLevelID, can be seen to win over the saved level.
        if (c.setup)
            c.setup(*s.ctx.gm);
        // Some rows make the load log a correction, which is caught here and dropped to keep the
        // test output readable. GoogleTest allows one capture at a time, so it has to be ended
        // before the next row begins.
        testing::internal::CaptureStderr();
        s.ctx.gm->LoadLevel();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.ctx.PlayedTag(), c.played);
        EXPECT_EQ(s.title->text, c.title);
        EXPECT_EQ(s.ctx.gm->currentLevelIndex, c.levelIndex);
        for (const auto& [key, value] : c.savedAfter)
            EXPECT_EQ(s.ctx.Saved(*key), value) << key->name;
    }
}

TEST(GameManagerLevelLoading, ReportsASavedLevelItHadToCorrect) {
    LoadingScene s(30);
    s.ctx.Save(SavedKeys::CurrentLevel, 35);
    testing::internal::CaptureStderr();
    s.ctx.gm->LoadLevel();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"CurrentLevel\" is 35"), std::string::npos) << err;
    EXPECT_NE(err.find("using 5"), std::string::npos) << err;
    // One line break means one message, so the correction is not logged again by a later step of
    // the same load.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(GameManagerLevelLoading, RecordsTheAlternativeIndexOrMinusOne) {
    LoadingScene s(42);
    GameManager& gm = *s.ctx.gm;
    gm.AbTestAltLevels = {{3, 1, 40}};
    gm.abTestAltLevelVariant = 1;
    s.ctx.Save(SavedKeys::CurrentLevel, 3);
    gm.LoadLevel();
    EXPECT_EQ(gm.altAbTestLevelIndex, 40);
    // Level 4 has no alternative, so the second load must put the index back to -1 and not keep
    // the 40 of the load before.
    s.ctx.Save(SavedKeys::CurrentLevel, 4);
    gm.Reset();
    gm.LoadLevel();
    EXPECT_EQ(gm.altAbTestLevelIndex, -1);
}

TEST(GameManagerLevelLoading, ShiftsTheCopysColoursByTwelvePerPassModuloTheSchemes) {
    LoadingScene s(30);
    GameManager& gm = *s.ctx.gm;
    // A reference to the template itself, not to the copy that gets played, so the last check can
    // see whether the load wrote to it.
    LevelController& fifth = *gm.levels[4];
    fifth.colorsInLevel = {BallColor::Blue, BallColor::LightBlue};
    s.ctx.Save(SavedKeys::CurrentLevel, 4);
    // Two completed passes shift each colour by 2 x 12 = 24 places, wrapped at the number of
    // colour schemes.
    s.ctx.Save(SavedKeys::GameIterationCount, 2);
    gm.LoadLevel();
    const std::vector<BallColor> shifted{BallColor::MetallicBlack, BallColor::Blue};
    // The shifted colours are held by the manager in two lists and by the level copy in one, and
    // with nothing excluded all three must match.
    EXPECT_EQ(gm.ballColorsInLevel, shifted);
    EXPECT_EQ(gm.currentLevel->colorsInLevel, shifted);
    EXPECT_EQ(gm.finalColorsInLevel, shifted);
    const std::vector<BallColor> authored{BallColor::Blue, BallColor::LightBlue};
    EXPECT_EQ(fifth.colorsInLevel, authored) << "the template is never changed";
}

TEST(GameManagerLevelLoading, TestModePlaysTheScenesLevelUncopied) {
    LoadingScene s(30);
    GameManager& gm = *s.ctx.gm;
    engine::Object* object = s.ctx.scene.CreateObject("TestLevel");
    auto* test = object->AddComponent<LevelController>();
    test->AlternateBoardABTestName = "test";
    test->colorsInLevel = {BallColor::Red, BallColor::Blue};
    gm.enableTestLevel = true;
    gm.currentLevel = test;
    // A value no test-mode load would arrive at by itself, so finding it again proves that the
    // index was left alone.
    gm.currentLevelIndex = 9;
    // A waiting bonus request, which a normal load would play and clear. Test mode has to leave it
    // for the next normal load.
    s.ctx.Save(SavedKeys::PlayBonusLevel, 1);
    gm.LoadLevel();
    // The same pointer, not merely an equal level: the scene's own object is played, where a
    // normal load plays a copy of a template.
    EXPECT_EQ(gm.currentLevel.Get(), test);
    EXPECT_EQ(s.title->text, "TEST LEVEL");
    EXPECT_EQ(gm.currentLevelIndex, 9);
    EXPECT_FALSE(gm.playingBonusLevel);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::PlayBonusLevel), 1) << "test mode reads no bonus request";
}

TEST(GameManagerLevelLoading, TestModeShiftsTheAuthoredColoursAtEveryLoad) {
    LoadingScene s(30);
    GameManager& gm = *s.ctx.gm;
    auto* test = s.ctx.scene.CreateObject("TestLevel")->AddComponent<LevelController>();
    test->colorsInLevel = {BallColor::Red, BallColor::Blue};
    gm.enableTestLevel = true;
    gm.currentLevel = test;
    // One completed pass, so each load shifts by 12 places.
    s.ctx.Save(SavedKeys::GameIterationCount, 1);
    gm.LoadLevel();
    const std::vector<BallColor> shifted = gm.ballColorsInLevel;
    EXPECT_NE(shifted, (std::vector<BallColor>{BallColor::Red, BallColor::Blue}));
    // The scene's level is played uncopied, so a shift applied to its current colours would add up
    // to 24 and then 36 places over these loads.
    gm.LoadLevel();
    gm.LoadLevel();
    EXPECT_EQ(gm.ballColorsInLevel, shifted) << "shifted from the authored colours, not again";
}

TEST(GameManagerLevelLoading, SavedValuesPastWhatTheGameCanCountAreCorrectedAndLoggedOnce) {
    LoadingScene s(30);
    GameManager& gm = *s.ctx.gm;
    s.ctx.Save(SavedKeys::GameIterationCount, 71582789);  // 30 levels a pass: past 2^31 levels
    s.ctx.Save(SavedKeys::RandomPurchaseCount, 2147483647);
    s.ctx.Save(SavedKeys::SkinMode, 1);
    s.ctx.Save(SavedKeys::CurrentSkinID, 28);  // of six packs: a wrap would land on pack 4
    testing::internal::CaptureStderr();
    gm.LoadLevel();
    std::string err = testing::internal::GetCapturedStderr();
    // Three of the four saved values are out of range and get one line each; the skin mode of 1 is
    // valid and logs nothing.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;

    // The highest pass count whose levels can all be numbered: 71582787 x 30 + 30 is 2147483640,
    // which fits in 32 bits. One more pass would reach 2147483670, past the limit of 2147483647.
    EXPECT_EQ(s.ctx.Saved(SavedKeys::GameIterationCount), 71582787);
    EXPECT_EQ(gm.GetUserFacingLevelNumber(), 2147483611);
    EXPECT_EQ(s.title->text, "LEVEL 2147483611");
    // The price is 300 + 50 per purchase. With 42949666 purchases it is 2147483600, and one more
    // would make it 2147483650, which no longer fits.
    EXPECT_EQ(s.ctx.Saved(SavedKeys::RandomPurchaseCount), 42949666);
    EXPECT_EQ(gm.nextRandomUnlockAmount, 2147483600) << "300 + 42949666 x 50, no wrap";
    // A pack number out of range goes back to 0 and is not wrapped, as 28 mod 6 = 4 would select a
    // pack the player never chose.
    EXPECT_EQ(gm.currentSkinPackIndex, 0);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::CurrentSkinID), 0);

    // Sets the field directly, past the correction made while loading, to show that the level
    // number itself stops at the largest value and does not turn negative.
    gm.completeGameIterationCount = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(gm.GetUserFacingLevelNumber(), std::numeric_limits<std::int32_t>::max());
}

TEST(GameManagerLevelLoading, ABonusLevelWithSkinsAndNoPackToGivePlaysPackZeroInSkinMode) {
    LoadingScene s(30, 1);
    GameManager& gm = *s.ctx.gm;
    // Set on the template before the load, since the level that is played is a copy of it.
    gm.bonusLevels[0]->bonusLevelUseSkins = true;
    s.ctx.Save(SavedKeys::PlayBonusLevel, 1);
    gm.LoadLevel();
    EXPECT_TRUE(gm.playingBonusLevel);
    // Nothing was saved about skins, so it is the bonus level itself that switches the mode.
    EXPECT_EQ(gm.skinMode, SkinMode::Skin);
    EXPECT_EQ(gm.currentSkinPackIndex, 0);
    EXPECT_EQ(gm.bonusLevelSkinID, 0);
    // The pack has two kinds of object, and both indices are used in the level.
    EXPECT_EQ(gm.finalSkinIdsInLevel, (std::vector<int>{0, 1}));
}

TEST(GameManagerLevelLoading, AReloadedBonusLevelKeepsItsPack) {
    LoadingScene s(30, 1);
    GameManager& gm = *s.ctx.gm;
    s.ctx.Save(SavedKeys::PlayBonusLevel, 1);
    gm.LoadLevel();
    gm.bonusLevelSkinID = 4;  // chosen by that bonus load
    // Loading a bonus level clears the request, so it has to be saved again for the second load to
    // be a bonus level too.
    s.ctx.Save(SavedKeys::PlayBonusLevel, 1);
    gm.Reset();
    gm.LoadLevel();
    EXPECT_EQ(gm.skinMode, SkinMode::Skin);
    EXPECT_EQ(gm.currentSkinPackIndex, 4);
    s.ctx.Save(SavedKeys::PlayBonusLevel, 0);
    gm.Reset();
    gm.LoadLevel();
    EXPECT_EQ(gm.bonusLevelSkinID, 0) << "a regular load forgets the bonus pack";
    EXPECT_EQ(gm.skinMode, SkinMode::Standard);
}

TEST(GameManagerLevelLoading, ThePreviousLevelCopyGoesWithTheNextLoad) {
    LoadingScene s(30);
    GameManager& gm = *s.ctx.gm;
    gm.LoadLevel();
    // A handle turns false once its object is gone, which a plain pointer could not show.
    engine::Handle<LevelController> first = gm.currentLevel;
    gm.Reset();
    gm.LoadLevel();
    // The check waits a frame, so that the removal of the old copy has taken effect.
    s.ctx.Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(gm.currentLevel);
}

TEST(GameManagerLevelLoading, ActivatesTheLevelsBoardAndTubeAndParksTheTube) {
    GameTestContext ctx;
    GameManager& gm = *ctx.gm;
    BoardController* b0 = ctx.AddBoard(2, 2);
    BoardController* b1 = ctx.AddBoard(2, 2);
    // Moved away from the origin, so the tube's position below shows that it is parked relative to
    // the chosen board: 20 + 1 along x, with 5 and -3 on the other axes.
    b1->GetTransform().SetPosition({20, 0, 0});
    MagTubeController* t0 = ctx.AddTube();
    MagTubeController* t1 = ctx.AddTube();
    // A layout for two colours with none of its widgets set; the load has to cope with the empty
    // references.
    gm.uiButtonConfigs.push_back({2, {}, {}, {}, {}});
    ctx.AddLevels(1);
    LevelController& level = *gm.levels[0];
    // Index 1 for both board and tube, so that a load which simply took the first of each would
    // fail.
    level.boardIndex = 1;
    level.magTubeIndex = 1;
    level.boardRotationSpeed = 33;
    level.downScaleThreshold = 3.5f;
    level.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    engine::Object* cameraObject = ctx.scene.CreateObject("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    ctx.Begin();
    gm.LoadLevel();

    EXPECT_EQ(gm.board.Get(), b1);
    EXPECT_EQ(gm.magTube.Get(), t1);
    EXPECT_FALSE(b0->GetObject().ActiveSelf());
    EXPECT_TRUE(b1->GetObject().ActiveSelf());
    EXPECT_FALSE(t0->GetObject().ActiveSelf());
    // The chosen tube is hidden just as the unused one is, while the chosen board is visible
    // straight away.
    EXPECT_FALSE(t1->GetObject().ActiveSelf()) << "hidden until play is enabled";
    EXPECT_FLOAT_EQ(b1->rotationSpeed, 33);
    EXPECT_FLOAT_EQ(t1->downScaleThreshold, 3.5f);
    engine::Vec3 p = t1->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 21);
    EXPECT_FLOAT_EQ(p.y, 5);
    EXPECT_FLOAT_EQ(p.z, -3);
    EXPECT_FLOAT_EQ(camera->backgroundColor.b, 0.3f);
}

TEST(GameManagerLevelLoading, TintsTheButtonLayoutForTheColourCountAndHidesTheOthers) {
    GameTestContext ctx;
    GameManager& gm = *ctx.gm;
    ctx.AddBoard(3, 3);
    ctx.AddTube();
    // Builds a panel holding one row, with the buttons and the marker inside the row. The buttons
    // sit at x = 50, 150, 250 and so on, which lets the marker's place tell which button it stands
    // on.
    auto makeLayout = [&](int n) {
        UIButtonConfig config;
        config.numColorsForLevel = n;
        engine::Object* panel = ctx.scene.CreateObject("Panel" + std::to_string(n));
        config.buttonConfigPanel = panel->AddComponent<engine::RectTransform>();
        engine::Object* row = ctx.scene.CreateObject("Row", panel);
        row->AddComponent<engine::RectTransform>();
        for (int j = 0; j < n; ++j) {
            engine::Object* button = ctx.scene.CreateObject("Button" + std::to_string(j), row);
            button->AddComponent<engine::RectTransform>()->anchoredPosition = {
                100.0f * static_cast<float>(j) + 50, 7};
            config.buttons.emplace_back(button->AddComponent<engine::Image>());
            engine::Object* icon = ctx.scene.CreateObject("Icon", button);
            config.skinIcons.emplace_back(icon->AddComponent<engine::Image>());
        }
        engine::Object* marker = ctx.scene.CreateObject("Marker", row);
        marker->AddComponent<engine::RectTransform>();
        config.SelectedButtonImage = marker->AddComponent<engine::Image>();
        gm.uiButtonConfigs.push_back(config);
    };
    // The layouts for two and three colours become entries 0 and 1 of the list.
    makeLayout(2);
    makeLayout(3);
    ctx.AddLevels(1);
    gm.levels[0]->colorsInLevel = {BallColor::Red, BallColor::Green, BallColor::Blue};
    // Leaves out Green, the second of three colours. Two remain, so the layout with two buttons is
    // used, and Blue moves up to the second button.
    gm.levels[0]->colorIndexesToExclude = {1};
    gm.ballColorSchemes[static_cast<int>(BallColor::Red)].SpriteColor = {1, 0, 0, 1};
    gm.ballColorSchemes[static_cast<int>(BallColor::Blue)].SpriteColor = {0, 0, 1, 1};
    ctx.Begin();
    gm.LoadLevel();

    const UIButtonConfig& two = gm.uiButtonConfigs[0];
    EXPECT_EQ(gm.currentUiButtonConfigID, 0);
    EXPECT_FALSE(gm.uiButtonConfigs[1].buttonConfigPanel->GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(two.buttons[0]->color.r, 1);
    EXPECT_FLOAT_EQ(two.buttons[1]->color.b, 1);
    EXPECT_FALSE(two.skinIcons[0]->GetObject().ActiveSelf()) << "icons show in skin mode only";
    auto* marker = two.SelectedButtonImage->GetObject().GetComponent<engine::RectTransform>();
    // The marker is moved to x = 50, the place of the first button, so the first colour starts out
    // selected.
    EXPECT_FLOAT_EQ(marker->anchoredPosition.x, 50);
}

TEST(GameManagerLevelLoading, TellsTheScreenShapes) {
    struct Case {
        engine::Vec2 screen;
        bool tablet;
        bool tall;
    };
    // Width by height gives 0.5625 for the first screen, which is neither shape, 0.75 for the
    // tablet, and about 0.46 for the two tall ones.
    const Case cases[] = {{{1080, 1920}, false, false},
                          {{1536, 2048}, true, false},
                          {{1080, 2340}, false, true},
                          {{1242, 2688}, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        GameTestContext ctx(c.screen);
        EXPECT_EQ(ctx.gm->screenIsTabletAspect(), c.tablet);
        EXPECT_EQ(ctx.gm->screenIsTallAspect(), c.tall);
    }
}

TEST(GameManagerLevelLoading, HalvesThePlayScreenPiecesOnATablet) {
    LoadingScene s(3, 0, {1536, 2048});
    GameManager& gm = *s.ctx.gm;
    engine::Object* tap = s.ctx.scene.CreateObject("TapImage");
    // Assigned after the scene has begun but before the load, and it is the load that sets the
    // image's scale and makes sure it is showing.
    gm.TapToStartImage = tap->AddComponent<engine::Image>();
    gm.LoadLevel();
    EXPECT_FLOAT_EQ(tap->GetTransform().LocalScale().x, 0.5f);
    EXPECT_TRUE(tap->ActiveSelf());
}

TEST(GameManagerLevelLoading, RaisesTheButtonRowOnATallScreen) {
    LoadingScene s(3, 0, {1080, 2340});
    GameManager& gm = *s.ctx.gm;
    engine::Object* panel = s.ctx.scene.CreateObject("Panel");
    gm.uiButtonConfigs[0].buttonConfigPanel = panel->AddComponent<engine::RectTransform>();
    // The panel's first child is the row that gets raised; the panel itself keeps its place.
    engine::Object* row = s.ctx.scene.CreateObject("Row", panel);
    auto* rowRect = row->AddComponent<engine::RectTransform>();
    // Only the height changes on a tall screen: 80 goes up by 250 to 330, and x keeps its 12.
    rowRect->anchoredPosition = {12, 80};
    gm.LoadLevel();
    EXPECT_FLOAT_EQ(rowRect->anchoredPosition.x, 12);
    EXPECT_FLOAT_EQ(rowRect->anchoredPosition.y, 330);
}

TEST(GameManagerLevelLoading, RefreshesCoinsAndTheRandomUnlockPrice) {
    LoadingScene s(3);
    GameManager& gm = *s.ctx.gm;
    engine::Object* coins = s.ctx.scene.CreateObject("Coins");
    gm.HudCoinCountText = coins->AddComponent<engine::Text>();
    engine::Object* price = s.ctx.scene.CreateObject("Price");
    gm.skinsUnlockRandomButtonCoinCountText = price->AddComponent<engine::Text>();
    s.ctx.Save(SavedKeys::EarnedCoins, 420);
    // Three earlier purchases raise the price to 300 + 3 x 50 = 450.
    s.ctx.Save(SavedKeys::RandomPurchaseCount, 3);
    gm.LoadLevel();
    // The load copies the saved balance into the field and then the text, so a change made only in
    // the save becomes visible at the next load.
    EXPECT_EQ(gm.EarnedCoins, 420);
    EXPECT_EQ(gm.nextRandomUnlockAmount, 450);
    EXPECT_EQ(gm.HudCoinCountText->text, "420");
    EXPECT_EQ(gm.skinsUnlockRandomButtonCoinCountText->text, "450");
}

}  // namespace
}  // namespace magbeads::test
