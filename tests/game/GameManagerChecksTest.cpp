/*
 * Runs GameManager::Check over a small scene built in memory, once intact and then spoiled in one
 * way per case, and looks at the messages it reports. CheckScene builds the scene, a case alters
 * it through its function, and RecordingCheck turns the reports into strings for comparison. A new
 * scene is built for each case, so no change carries over to the next. A new rule in the checks
 * needs a case here, and CheckScene itself must go on satisfying it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameTestContext.h"
#include "board/MagTubeController.h"
#include "platform/reflect/CheckContext.h"

namespace magbeads::test {
namespace {

// Keeps reports as text instead of acting on them. Error stores "field: message", and ErrorAt puts
// the class of the other component in front, as in "LevelController.boardIndex: ...", which is the
// form the expected texts below rely on.
class RecordingCheck final : public engine::CheckContext {
public:
    explicit RecordingCheck(engine::Scene& scene) : scene_(scene) {}
    void Error(std::string_view field, const std::string& message) override {
        errors.push_back(std::string(field) + ": " + message);
    }
    void ErrorAt(const engine::Component& other, std::string_view field,
                 const std::string& message) override {
        errors.push_back(std::string(other.ClassName()) + "." + std::string(field) + ": " +
                         message);
    }
    [[nodiscard]] engine::Scene& GetScene() const override { return scene_; }
    // Both lookups find nothing, so a check that resolves a path through this context is given
    // null.
    [[nodiscard]] engine::Object* FindObject(std::string_view) const override { return nullptr; }
    [[nodiscard]] engine::Component* FindComponent(std::string_view) const override {
        return nullptr;
    }
    std::vector<std::string> errors;

private:
    // A reference, so the scene must outlive the recorder.
    engine::Scene& scene_;
};

// A small scene the checks accept: three levels of two colours, one board of two
// compartments, one tube, a two-button layout and one skin pack of two kinds.
struct CheckScene {
    // Declared before `gm` because members are initialised in this order and `gm` is bound to an
    // object reached through `ctx`.
    GameTestContext ctx;
    GameManager& gm;

    CheckScene() : gm(*ctx.gm) {
        ctx.AddPlayableScene(3);
        gm.uiButtonConfigs[0].buttons.resize(2);
        gm.WinTexts = {"Nice"};
        gm.LevelRewardVariation = {0};
        // The kinds go into pack 1 and pack 0 is left as constructed; the messages expected below
        // accordingly speak of skin pack 1.
        gm.skinPacks.resize(2);
        gm.skinPacks[1].skinsInPack = {SkinObject::Apple, SkinObject::Banana};
        // A kind in a pack needs both a data entry and a bead template, or the scene would not be
        // accepted.
        for (SkinObject kind : gm.skinPacks[1].skinsInPack) {
            SkinObjectData data;
            data.skinObject = kind;
            data.skinObjectPrefab = ctx.AddBeadTemplate(std::string(EnumName(kind)), true, kind);
            gm.skinObjects.push_back(data);
        }
    }

    // The recorder is new on each call, so errors of an earlier check do not pile up.
    std::vector<std::string> Check() {
        RecordingCheck check(ctx.scene);
        GameManager::Check(gm, check);
        return check.errors;
    }
};

TEST(GameManagerChecks, AcceptsASoundScene) {
    CheckScene s;
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // messages.
    EXPECT_EQ(s.Check(), std::vector<std::string>{});
}

TEST(GameManagerChecks, RefusesLevelDataTheGameCannotPlay) {
    // `expected` is a part of one message and need not be the whole of it.
    struct Case {
        const char* name;
        std::function<void(GameManager&)> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {"a board index past the boards", [](GameManager& gm) { gm.levels[1]->boardIndex = 2; },
         "LevelController.boardIndex: levels/1: board 2 of 1 boards"},
        {"a tube index past the tubes",
         [](GameManager& gm) {
             // The same level now stands in both lists; the expected text is the report that names
             // it by its place among the bonus levels.
             gm.bonusLevels = {gm.levels[0]};
             gm.levels[0]->magTubeIndex = 1;
         },
         "magTubeIndex: bonusLevels/0"},
        {"an alternative past the level list",
         [](GameManager& gm) {
             // The three numbers are level index, variant and alternative index, so this points at
             // level 9 of three.
             gm.AbTestAltLevels = {{1, 1, 9}};
         },
         "AbTestAltLevels/0/AltLevelIndex"},
        {"an alternative for a level that does not exist",
         [](GameManager& gm) {
             gm.AbTestAltLevels = {{5, 1, 0}};
         },
         "AbTestAltLevels/0/LevelIndex"},
        {"a colour count no button layout serves",
         [](GameManager& gm) { gm.levels[2]->colorsInLevel = {BallColor::Red}; },
         "no entry of uiButtonConfigs serves 1 colours"},
        {"more colours than compartments",
         [](GameManager& gm) {
             // One of the three is excluded, leaving two colours for two compartments. The scene
             // is refused all the same, since the listed colours are what is counted.
             gm.levels[0]->colorsInLevel = {BallColor::Red, BallColor::Blue, BallColor::Green};
             gm.levels[0]->colorIndexesToExclude = {2};
         },
         "3 entries for a board of 2 home compartments"},
        {"every colour excluded",
         [](GameManager& gm) {
             gm.levels[0]->colorIndexesToExclude = {0, 1};
         },
         "nothing is left to play"},
        {"a shape without a template",
         [](GameManager& gm) {
             // Shortens the list to one template, so the slot of the cube is gone.
             gm.ballPrefabs.resize(1);
             gm.levels[0]->ballShape = BallShape::Cube;
         },
         "no template in ballPrefabs for the shape Cube"},
        {"skin levels shorter than the levels", [](GameManager& gm) { gm.skinLevels.pop_back(); },
         "skinLevels: has 2 levels"},
        {"a skin id past a pack",
         [](GameManager& gm) {
             // The pack holds two kinds, so ids 0 and 1 are valid and 2 is the first one past the
             // end.
             gm.skinLevels[0]->skinIdsInLevel = {0, 2};
         },
         "skin id 2 is past the 2 skin objects of skin pack 1"},
        {"a pack's skin object without data",
         [](GameManager& gm) { gm.skinPacks[1].skinsInPack.push_back(SkinObject::Gem1); },
         "skinPacks/1/skinsInPack/2: skin object Gem1 has no entry in skinObjects"},
        {"a drop list naming a missing compartment",
         [](GameManager& gm) {
             gm.levels[0]->ballDropMode = DropMode::RandomFromList;
             gm.levels[0]->randomDropPointIndexes = {0, 5};
         },
         "compartment 5 of a board of 2 compartments"},
        {"a list-driven drop mode without its list",
         [](GameManager& gm) { gm.levels[0]->ballDropMode = DropMode::SwapFromList; },
         "swapDropPointIndexes: levels/0: the drop mode needs this list"},
        {"no regular levels",
         [](GameManager& gm) {
             // Both lists are cleared so that they still agree in length and the missing levels
             // are the point at issue.
             gm.levels.clear();
             gm.skinLevels.clear();
         },
         "levels: there must be at least one regular level"},
        {"a layout whose button count differs from its colour count",
         [](GameManager& gm) { gm.uiButtonConfigs[0].buttons.resize(3); },
         "uiButtonConfigs/0/buttons: has 3 buttons for 2 colours"},
        {"no win texts", [](GameManager& gm) { gm.WinTexts.clear(); }, "WinTexts"},
        {"a malformed app key", [](GameManager& gm) { gm.adMediationAppKey = "12g4"; },
         "adMediationAppKey"},
        {"test mode without a test level", [](GameManager& gm) { gm.enableTestLevel = true; },
         "currentLevel: test mode is on"},
        {"free beads on the walls' layer", [](GameManager& gm) { gm.boundaryLayer = 0; },
         "MagTubeController.defaultLayer: is the GameManager's boundaryLayer"},
        {"held beads on the walls' layer",
         [](GameManager& gm) { gm.magTubes[0]->noCollideWithBoundary = gm.boundaryLayer; },
         "MagTubeController.noCollideWithBoundary: is the GameManager's boundaryLayer"},
        {"held beads on the free beads' layer",
         [](GameManager& gm) { gm.magTubes[0]->noCollideWithBoundary = 0; },
         "MagTubeController.noCollideWithBoundary: is also defaultLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckScene s;
        c.breakIt(s.gm);
        std::vector<std::string> errors = s.Check();
        // One matching message is enough. A single change may break several rules, and the extra
        // reports do not count against the case.
        bool found = false;
        for (const std::string& e : errors)
            found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << testing::PrintToString(errors);
    }
}

}  // namespace
}  // namespace magbeads::test
