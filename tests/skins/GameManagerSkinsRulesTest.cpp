/*
 * Checks the GameManager's skin rules in a scene built in code: which packs can be won or picked
 * at random, what a selection or an unlock stores and reports, and the hidden press sequence that
 * unlocks packs. Keys are saved before StartGame, because the pack buttons take their state from
 * them during start-up. The tests then call the GameManager and compare saved keys, button states
 * and logged design events.
 */
#include <gtest/gtest.h>

#include <set>

#include "SkinsTestContext.h"

namespace magbeads::test {
namespace {

using Ids = std::vector<int>;

// Default, three random-only packs, one earned at level 12, one coming soon.
struct RulesScene : SkinsTestContext {
    // The base class puts the default pack at id 0 in front of this list, so ids 1 to 3 are
    // random-only, 4 is earned by level and 5 is coming soon.
    RulesScene()
        : SkinsTestContext({PackKind::Random, PackKind::Random, PackKind::Random, PackKind::ByLevel,
                            PackKind::ComingSoon}) {}
};

TEST(GameManagerSkinsRules, TheListsHoldWinnableAndOwnedPacksButNeverTheDefaultOrTheSelected) {
    RulesScene s;
    s.ctx.Save(SavedKeys::SkinAcquired(2), 1);
    // Pack 3 is selected but not owned. Being selected is enough to keep it out of both lists,
    // while pack 2 drops out of the first one because it is owned.
    s.ctx.Save(SavedKeys::CurrentSkinID, 3);
    s.ctx.Save(SavedKeys::SkinMode, 1);
    s.StartGame();
    EXPECT_EQ(s.gm.GetListOfUnacquiredSkinIDs(), (Ids{1}));
    EXPECT_EQ(s.gm.GetListOfRandomlySelectableSkinIDs(), (Ids{1, 2}));
}

TEST(GameManagerSkinsRules, RandomPicksComeFromTheirListAndGiveZeroWhenItIsEmpty) {
    RulesScene s;
    s.StartGame();
    std::set<int> picked;
    for (int i = 0; i < 200; ++i)
        picked.insert(s.gm.GetRandomUnacquiredSkinID());
    EXPECT_EQ(picked, (std::set<int>{1, 2, 3}));

    for (int n : {1, 2, 3})
        s.ctx.Save(SavedKeys::SkinAcquired(n), 1);
    // The keys were written straight to the store, so a refresh is needed before the buttons count
    // these packs as owned.
    s.gm.RefreshSkinsUI(false);
    EXPECT_TRUE(s.gm.GetListOfUnacquiredSkinIDs().empty());
    EXPECT_EQ(s.gm.GetRandomUnacquiredSkinID(), 0);
    s.gm.OnSkinSelected(1);
    picked.clear();
    for (int i = 0; i < 200; ++i)
        picked.insert(s.gm.GetAnyRandomNonDefaultSkinID());
    EXPECT_EQ(picked, (std::set<int>{2, 3}));
}

TEST(GameManagerSkinsRules, APackWithoutAButtonIsNeverListed) {
    RulesScene s;
    // Buttons 0 to 2 remain, so pack 3 is winnable by its data but has no entry in the button
    // list.
    s.gm.skinSelectButtons.resize(3);
    s.StartGame();
    EXPECT_EQ(s.gm.GetListOfUnacquiredSkinIDs(), (Ids{1, 2}));
}

struct SelectionCase {
    int skinId;
    int skinMode;
    int prevSelectedKey;  // "SkinPrevSelected_<id>" after the selection
    SkinMode mode;
};

TEST(GameManagerSkinsRules, SelectingStoresThePackMarksTheReloadAndReportsIt) {
    const SelectionCase cases[] = {{2, 1, 1, SkinMode::Skin}, {0, 0, 0, SkinMode::Standard}};
    for (const SelectionCase& c : cases) {
        RulesScene s;
        // Pack 3 is the start so that both cases really change the selection; from the default,
        // the stored id for pack 0 would match without any write.
        s.ctx.Save(SavedKeys::CurrentSkinID, 3);
        s.StartGame();
        s.gm.OnSkinSelected(c.skinId);
        s.gm.OnSkinSelected(c.skinId);  // again: the same keys and the same event
        EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinMode), c.skinMode) << c.skinId;
        EXPECT_EQ(s.ctx.Saved(SavedKeys::CurrentSkinID), c.skinId) << c.skinId;
        EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinPrevSelected(c.skinId)), c.prevSelectedKey);
        EXPECT_EQ(s.gm.skinMode, c.mode);
        EXPECT_EQ(s.gm.currentSkinPackIndex, c.skinId);
        EXPECT_TRUE(s.gm.TriggerLevelReloadOnSkinsUiClose());
        EXPECT_EQ(s.State(c.skinId), ButtonState::Selected);
        const std::string event = "SkinSelected " + std::to_string(c.skinId);
        EXPECT_EQ(s.DesignEvents(), (std::vector<std::string>{event, event}));
    }
}

TEST(GameManagerSkinsRules, AcquiringOwnsThePackAndReportsIt) {
    RulesScene s;
    s.StartGame();
    s.gm.OnSkinAcquired(5);  // even an announced pack
    EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinAcquired(5)), 1);
    EXPECT_EQ(s.State(5), ButtonState::Aquired);
    EXPECT_EQ(s.DesignEvents(), std::vector<std::string>{"NewSkinAcquired 5"});
}

TEST(GameManagerSkinsRules, SkinIdsOutsideThePacksAreRefusedAndChangeNothing) {
    RulesScene s;
    s.StartGame();
    s.gm.OnSkinSelected(6);
    s.gm.OnSkinSelected(-1);
    s.gm.OnSkinAcquired(99);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::CurrentSkinID), 0);
    // HasKey tells a key that was not written from one that holds 0, which reading the value could
    // not.
    EXPECT_FALSE(s.ctx.Store().HasKey("SkinAcquired_99"));
    EXPECT_FALSE(s.gm.TriggerLevelReloadOnSkinsUiClose());
    EXPECT_TRUE(s.DesignEvents().empty());
}

// ---- Developer gesture --------------------------------------------------------------------

struct GestureScene : RulesScene {
    GestureScene() {
        gm.skinDevAccessSequence = {1, 2, 1};
        StartGame();
    }
    // A press that starts on `area`, is held for `seconds` and ends on `endArea` (-1: the same).
    void Press(int area, double seconds, int endArea = -1) {
        gm.OnSkinDevAccessTouchStart(area);
        RunFor(seconds);
        gm.OnSkinDevAccessTouchStop(endArea < 0 ? area : endArea);
    }
};

TEST(GameManagerSkinsRules, TheGestureCountsLongPressesOnTheExpectedAreasOnly) {
    struct Step {
        int area;
        double seconds;
        int endArea;
        int countAfter;
    };
    // The count is also the index of the next expected area in {1, 2, 1}. After one good press it
    // is 1 and area 2 is due, so another press on 1 resets it to 0 and does not count as a new
    // first press. Letting go on area 7 keeps the count at 1, and the retry on 2 brings it to 2.
    const std::vector<std::vector<Step>> runs = {
        {{1, 2.1, -1, 1}, {2, 2.1, -1, 2}},
        {{1, 2.1, -1, 1}, {2, 0.5, -1, 0}},                  // too short
        {{1, 2.1, -1, 1}, {1, 2.1, -1, 0}},                  // a sequence area out of turn
        {{1, 2.1, -1, 1}, {2, 2.1, 7, 1}, {2, 2.1, -1, 2}},  // ends outside the sequence
        {{1, 2.1, -1, 1}, {7, 2.1, -1, 0}},                  // not expected: never timed
    };
    for (size_t r = 0; r < runs.size(); ++r) {
        GestureScene s;
        for (const Step& step : runs[r]) {
            s.Press(step.area, step.seconds, step.endArea);
            EXPECT_EQ(s.gm.skinDevAccessTouchCount, step.countAfter) << "run " << r;
            // Whether a press counts or not, the start time must be back at 0, or a later stop
            // could be measured from an old start.
            EXPECT_EQ(s.gm.skinDevAccessTouchStartTime, 0) << "run " << r;
        }
    }
}

TEST(GameManagerSkinsRules, TheCompletedGestureOwnsEveryPackButTheAnnouncedOnes) {
    GestureScene s;
    for (int area : {1, 2, 1})
        s.Press(area, 2.1);
    for (int n = 0; n <= 4; ++n)
        EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinAcquired(n)), 1) << n;
    EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinAcquired(5)), 0);
    EXPECT_EQ(s.States(),
              (std::vector<ButtonState>{ButtonState::Selected, ButtonState::Aquired,
                                        ButtonState::Aquired, ButtonState::Aquired,
                                        ButtonState::Aquired, ButtonState::ComingSoon}));
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(s.Button(n).showingAlert) << n;
    EXPECT_TRUE(s.DesignEvents().empty());
    // The count stays at the sequence length, 3, which is past the last index; the next press
    // finds no area to match and resets it.
    EXPECT_EQ(s.gm.skinDevAccessTouchCount, 3);
    s.Press(1, 2.1);  // nothing is expected any more
    EXPECT_EQ(s.gm.skinDevAccessTouchCount, 0);
}

TEST(GameManagerSkinsRules, TheGestureVibratesOnlyWhileVibrationIsOn) {
    for (bool vibration : {false, true}) {
        GestureScene s;
        s.gm.SetVibrateActive(vibration);
        for (int area : {1, 2, 1})
            s.Press(area, 2.1);
        // Three long presses give one haptic call in total, not one for each step.
        EXPECT_EQ(s.CountCalls("Haptic"), vibration ? 1 : 0) << vibration;
    }
}

TEST(GameManagerSkinsRules, AHiddenTouchAreaReportsTheStartAndEndOfAPressOnIt) {
    RulesScene s;
    s.gm.skinDevAccessSequence = {4};
    engine::Object* area = s.ctx.scene.CreateObject("DevArea", s.canvas);
    auto* rect = area->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {200, 200};  // the middle of the screen
    area->AddComponent<engine::Button>();
    area->AddComponent<SkinDevAccessTouchArea>()->uiItemNumber = 4;
    s.canvas->AddComponent<engine::Canvas>();
    s.StartGame();
    engine::Input& in = s.ctx.scene.input;
    in.FeedPointerPosition({621, 1344});
    in.FeedPointerButton(true);
    s.RunFor(2.1);
    in.FeedPointerButton(false);
    // The release needs one more frame to be processed before the result can be read.
    s.ctx.Frames(1);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinAcquired(1)), 1);
}

}  // namespace
}  // namespace magbeads::test
