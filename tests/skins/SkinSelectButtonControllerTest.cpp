/*
 * Checks the pack buttons: which pieces, colours and border each state shows, how a press or a
 * level gained changes the state, and how the random unlock marks a candidate. A button works out
 * its look from saved keys and the current level when it is refreshed, so tests that move the
 * level call RefreshSkinsUI before they look. The last test builds no scene and runs the scene
 * loader's check on a data file instead.
 */
#include "skins/SkinSelectButtonController.h"

#include <gtest/gtest.h>

#include "SkinsTestContext.h"
#include "scene/SceneLoader.h"

namespace magbeads::test {
namespace {

const engine::Color kUnowned{0.9058824f, 0.9058824f, 0.9058824f, 1};
const engine::Color kOwned{1, 1, 1, 1};
const engine::Color kUnselectedBorder{0.7490196f, 0.7490196f, 0.7490196f, 1};
const engine::Color kSelectedBorder{0.227451f, 0.6980392f, 0.9058824f, 1};

// Default, random-only, earned at level 12, coming soon, random-only but already owned.
struct ButtonScene : SkinsTestContext {
    ButtonScene()
        : SkinsTestContext(
              {PackKind::Random, PackKind::ByLevel, PackKind::ComingSoon, PackKind::Random}) {
        // Saved before start-up so that pack 4 is built as owned; its seen key stays unset, which
        // gives it the alert.
        ctx.Save(SavedKeys::SkinAcquired(4), 1);
        StartGame();
    }
};

// One row of expected looks. borderColor and borderWidth count only where border is true; the
// other rows leave them empty.
struct Look {
    const char* what;
    int pack;
    ButtonState state;
    bool question, required, comingSoon, icon, alert;
    engine::Color face;
    bool border;
    engine::Color borderColor;
    float borderWidth;
    bool candidate;
};

TEST(SkinSelectButtonController, EachStateShowsItsOwnPiecesFaceAndBorder) {
    ButtonScene s;
    const Look looks[] = {
        {"default, selected", 0, ButtonState::Selected, false, false, false, true, false, kOwned,
         true, kSelectedBorder, 10, false},
        {"random-only",
         1,
         ButtonState::Unaquired,
         true,
         false,
         false,
         false,
         false,
         kUnowned,
         false,
         {},
         0,
         true},
        {"earned by level, not yet",
         2,
         ButtonState::Unaquirable,
         true,
         true,
         false,
         false,
         false,
         kUnowned,
         false,
         {},
         0,
         false},
        {"coming soon",
         3,
         ButtonState::ComingSoon,
         false,
         false,
         true,
         false,
         false,
         kUnowned,
         false,
         {},
         0,
         false},
        {"owned, never selected", 4, ButtonState::Aquired, false, false, false, true, true, kOwned,
         true, kUnselectedBorder, 5, false},
    };
    for (const Look& l : looks) {
        SkinSelectButtonController& b = s.Button(l.pack);
        EXPECT_EQ(b.buttonState, l.state) << l.what;
        EXPECT_EQ(s.Shown(b.questionMarkText), l.question) << l.what;
        EXPECT_EQ(s.Shown(b.requiredLevelText), l.required) << l.what;
        EXPECT_EQ(s.Shown(b.comingSoonText), l.comingSoon) << l.what;
        EXPECT_EQ(s.Shown(b.skinIcon), l.icon) << l.what;
        EXPECT_EQ(s.Shown(b.AlertImage), l.alert) << l.what;
        EXPECT_EQ(b.showingAlert, l.alert) << l.what;
        EXPECT_EQ(b.mainButton->color, l.face) << l.what;
        EXPECT_EQ(s.Border(l.pack).Enabled(), l.border) << l.what;
        if (l.border) {
            EXPECT_EQ(s.Border(l.pack).effectColor, l.borderColor) << l.what;
            EXPECT_EQ(s.Border(l.pack).effectDistance, (engine::Vec2{l.borderWidth, l.borderWidth}))
                << l.what;
        }
        // Packs 1 and 4 are both random-only, but 4 is owned and so no longer a candidate.
        EXPECT_EQ(b.isAvailableForRandomSelection, l.candidate) << l.what;
        EXPECT_EQ(b.isComingSoon, l.state == ButtonState::ComingSoon) << l.what;
    }
}

TEST(SkinSelectButtonController, ALockedPackRaisesItsQuestionMarkAndLabelsTheLevelsToGo) {
    ButtonScene s;
    SkinSelectButtonController& b = s.Button(2);
    EXPECT_EQ(
        b.questionMarkText->GetObject().GetComponent<engine::RectTransform>()->anchoredPosition.y,
        46);
    // The game starts below level 10, which the label lifts to the range start. The 20 is the
    // range end, not the level at which the pack is earned, 12.
    EXPECT_EQ(b.requiredLevelText->text, "10 / 20\nLEVELS");
    // The index counts from 0, so 10 means level 11, and the label follows it on the next refresh.
    s.gm.currentLevelIndex = 10;  // level 11
    s.gm.RefreshSkinsUI(false);
    EXPECT_EQ(b.requiredLevelText->text, "11 / 20\nLEVELS");
}

TEST(SkinSelectButtonController, APackEarnedByLevelBecomesOwnedAtItsLevelAndReportsItOnce) {
    ButtonScene s;
    s.gm.currentLevelIndex = 10;  // level 11
    s.gm.RefreshSkinsUI(false);
    EXPECT_EQ(s.State(2), ButtonState::Unaquirable);
    s.gm.currentLevelIndex = 11;  // level 12
    s.gm.RefreshSkinsUI(false);
    // By now the ownership key is stored, so the rule finds an owned pack instead of a newly
    // earned one and sends no second event.
    s.gm.RefreshSkinsUI(true);
    EXPECT_EQ(s.State(2), ButtonState::Aquired);
    EXPECT_TRUE(s.Button(2).showingAlert);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinAcquired(2)), 1);
    EXPECT_EQ(s.DesignEvents(), std::vector<std::string>{"SkinEarnedByLevel 12"});
}

TEST(SkinSelectButtonController, TapsOnPacksNotOwnedOrWhileInputIsDisabledChangeNothing) {
    ButtonScene s;
    s.Button(1).GetObject().GetComponent<engine::Button>()->Click();  // not owned
    s.gm.skinUiInputDisabled = true;
    // Calling the handler directly shows that it checks the flag itself and does not rely on the
    // engine button being off.
    s.Button(4).OnButtonPressed();  // owned, but input is off
    EXPECT_EQ(s.ctx.Saved(SavedKeys::CurrentSkinID), 0);
    EXPECT_FALSE(s.gm.TriggerLevelReloadOnSkinsUiClose());
    EXPECT_TRUE(s.DesignEvents().empty());

    s.gm.skinUiInputDisabled = false;
    s.Button(4).GetObject().GetComponent<engine::Button>()->Click();
    EXPECT_EQ(s.ctx.Saved(SavedKeys::CurrentSkinID), 4);
    EXPECT_EQ(s.States(),
              (std::vector<ButtonState>{ButtonState::Aquired, ButtonState::Unaquired,
                                        ButtonState::Unaquirable, ButtonState::ComingSoon,
                                        ButtonState::Selected}));
}

TEST(SkinSelectButtonController, OnlyCandidatesOfTheRandomUnlockTakeItsHighlight) {
    ButtonScene s;
    for (int n : {1, 2, 3, 4})
        s.Button(n).SetRandomSelected();
    EXPECT_TRUE(s.Border(1).Enabled());
    EXPECT_EQ(s.Border(1).effectColor, kSelectedBorder);
    EXPECT_FALSE(s.Border(2).Enabled());
    EXPECT_FALSE(s.Border(3).Enabled());
    EXPECT_EQ(s.Border(4).effectColor, kUnselectedBorder);  // owned: keeps its own border
    // Clearing puts back the border that fits the state: none for the unowned pack 1, its own for
    // the owned pack 4.
    s.Button(1).ClearRandomSelected();
    s.Button(4).ClearRandomSelected();
    EXPECT_FALSE(s.Border(1).Enabled());
    EXPECT_TRUE(s.Border(4).Enabled());
}

TEST(SkinSelectButtonController, AquireAndSelectOwnsSelectsAndMarksThePackSeen) {
    ButtonScene s;
    s.Button(1).AquireAndSelectThisSkin();
    EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinAcquired(1)), 1);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::CurrentSkinID), 1);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinPrevSelected(1)), 1);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinMode), 1);
    EXPECT_EQ(s.State(1), ButtonState::Selected);
    // Acquiring in this way sends no NewSkinAcquired event; the selection is the one thing
    // reported.
    EXPECT_EQ(s.DesignEvents(), std::vector<std::string>{"SkinSelected 1"});

    s.Button(3).AquireThisSkin();  // only the store changes; nothing is refreshed or sent
    EXPECT_EQ(s.ctx.Saved(SavedKeys::SkinAcquired(3)), 1);
    // The button keeps its old state until a refresh reads the new key.
    EXPECT_EQ(s.State(3), ButtonState::ComingSoon);
    EXPECT_EQ(s.DesignEvents().size(), 1u);
}

TEST(SkinSelectButtonController, TheSceneCheckRefusesButtonsThatWouldNeverShowAPack) {
    // No test scene is built here to register the component types, so it has to be done before the
    // file is checked.
    RegisterGameComponents();
    RegisterSkinsComponents();
    std::vector<SceneProblem> problems =
        SceneLoader().CheckFile(std::string(MAGBEADS_TEST_DATA) + "/skins/pack_buttons.json");
    std::vector<std::string> found;
    // Other problems in the file are passed over; a message counts if it contains "skin", which
    // also matches the list name skinSelectButtons.
    for (const SceneProblem& p : problems) {
        if (p.message.find("skin") != std::string::npos)
            found.push_back(p.pointer + ": " + p.message);
    }
    // With 1 pack, id 0 is the only one allowed, so button 1 is out of range. A button must be in
    // the list exactly once: listed twice or not at all, it is reported.
    EXPECT_EQ(found, (std::vector<std::string>{
                         "/objects/2/components/0: is skin button 1 but there are only 1 skin "
                         "packs",
                         "/objects/3/components/0: is listed 2 times in "
                         "GameManager.skinSelectButtons; a pack button is listed once",
                         "/objects/4/components/0: is listed 0 times in "
                         "GameManager.skinSelectButtons; a pack button is listed once"}));
}

}  // namespace
}  // namespace magbeads::test
