// Colour assist in the shipped game: what carries a symbol, how the setting is kept, and that the
// shipped schemes give each hue a symbol of its own.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "board/BallController.h"
#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "board/MagTubeController.h"
#include "e2e/E2eContext.h"
#include "game/GameManager.h"
#include "platform/components/Badge.h"
#include "platform/core/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace magbeads::e2e {
namespace {

// The step given to each frame, in seconds; sixty of them make one simulated second.
constexpr float kFrame = 1.0f / 60.0f;

// Starts a headless game on `save` and runs 180 frames, three simulated seconds, before a test
// looks at it. An empty `assist` leaves the option unset, so what the save holds decides. A failed
// start is recorded as a test failure and returns null, which the caller must still check before
// using the app.
std::unique_ptr<GameApp> StartGame(const std::string& save, std::optional<bool> assist) {
    Options o;
    o.headless = true;
    o.savePath = save;
    o.colourAssist = assist;
    std::ostringstream err;
    auto app = GameApp::Create(o, err);
    EXPECT_NE(app, nullptr) << err.str();
    if (app != nullptr) {
        for (int i = 0; i < 3 * 60; ++i)
            app->Frame(kFrame);
    }
    return app;
}

// The symbol an object shows, or "" when it shows none.
std::string SymbolOn(const engine::Object& o) {
    // A badge can be present and still show nothing: when it is disabled, when its object or a
    // parent is inactive, or when it has no sprite.
    const auto* badge = o.GetComponent<engine::Badge>();
    if (badge == nullptr || !badge->Enabled() || !o.ActiveInHierarchy() || !badge->sprite)
        return "";
    return badge->sprite->name;
}

// A colour without a scheme or a symbol gives "?" and not "", so a missing symbol cannot match the
// "" that SymbolOn returns for an unmarked object.
std::string Expected(const GameManager& gm, BallColor c) {
    const BallColorScheme* s = gm.SchemeOf(c);
    return s && s->assistSymbol ? s->assistSymbol->name : "?";
}

// Every bead, open compartment, the tube and every colour button of the level: each entry is
// what it shows against what its colour's scheme names, empty when assist is off.
void ExpectMarks(GameManager& gm, bool on) {
    // With no beads the loop below would pass without checking anything.
    ASSERT_FALSE(gm.balls.empty());
    for (const auto& handle : gm.balls) {
        const BallController* bead = handle.Get();
        ASSERT_NE(bead, nullptr);
        EXPECT_EQ(SymbolOn(bead->GetObject()), on ? Expected(gm, bead->ballColor) : "");
    }
    const BoardController* board = gm.board.Get();
    ASSERT_NE(board, nullptr);
    int open = 0;
    for (const auto& handle : board->homeCompartments) {
        const HomeCompartmentController* home = handle.Get();
        if (home == nullptr || !home->homeEnabled)
            continue;
        ++open;
        ASSERT_NE(home->TextCount.Get(), nullptr);
        // A compartment's mark sits on the object of its counter text, not on the compartment
        // itself.
        EXPECT_EQ(SymbolOn(home->TextCount.Get()->GetObject()),
                  on ? Expected(gm, home->ballColor) : "");
    }
    // One open compartment is expected for each final colour. The count also catches a level whose
    // compartments were all skipped above.
    EXPECT_EQ(open, static_cast<int>(gm.finalColorsInLevel.size()));
    const MagTubeController* tube = gm.magTube.Get();
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(SymbolOn(tube->GetObject()), on ? Expected(gm, tube->ballColor) : "");
    const UIButtonConfig& config = gm.uiButtonConfigs.at(gm.currentUiButtonConfigID);
    for (size_t j = 0; j < gm.finalColorsInLevel.size(); ++j) {
        const engine::Image* icon = config.skinIcons.at(j).Get();
        ASSERT_NE(icon, nullptr);
        // Buttons differ from the other objects: the icon's object is switched on or off as a
        // whole, so its own active state is compared, and its sprite is looked at only when assist
        // is on.
        EXPECT_EQ(icon->GetObject().ActiveSelf(), on) << "button " << j;
        if (on) {
            EXPECT_EQ(icon->sprite ? icon->sprite->name : "",
                      Expected(gm, gm.finalColorsInLevel[j]));
        }
    }
}

TEST(ColourAssist, MarksWhatTheLevelPutsInPlayAndTheMenuSwitchIsSavedForTheNextStart) {
    TempDir dir;
    const std::string save = dir.File("save.db");
    {
        // Each start lives in its own scope, so the app is destroyed before the next one opens the
        // same save.
        auto app = StartGame(save, true);
        ASSERT_NE(app, nullptr);
        GameManager& gm = *app->Manager();
        EXPECT_TRUE(gm.ColourAssistOn());
        ExpectMarks(gm, true);

        gm.ShowSettingMenu(true);
        EXPECT_TRUE(gm.DisableColourAssistButton.Get()->GetObject().ActiveSelf());
        gm.OnDisableColourAssistButtonPressed();
        ExpectMarks(gm, false);
        EXPECT_TRUE(gm.EnableColourAssistButton.Get()->GetObject().ActiveSelf());
        app->Frame(kFrame);
    }
    {
        // No option is passed this time. The first start was given `true`, so finding assist off
        // here shows that the menu's change was what the save kept.
        auto app = StartGame(save, std::nullopt);
        ASSERT_NE(app, nullptr);
        GameManager& gm = *app->Manager();
        EXPECT_FALSE(gm.ColourAssistOn());
        ExpectMarks(gm, false);
        gm.OnEnableColourAssistButtonPressed();
        ExpectMarks(gm, true);
        // A switch of the tube's colour carries its new symbol.
        if (gm.finalColorsInLevel.size() > 1) {
            gm.OnButton2Tapped();
            EXPECT_EQ(SymbolOn(gm.magTube.Get()->GetObject()),
                      Expected(gm, gm.finalColorsInLevel[1]));
        }
        app->Frame(kFrame);
    }
    // The second run ended with assist switched on, so the third start checks that the other
    // direction is saved too.
    auto app = StartGame(save, std::nullopt);
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->Manager()->ColourAssistOn());
}

TEST(ColourAssist, EveryColourHasItsOwnSymbolAndTheShadesOfAHueShareItsShape) {
    TempDir dir;
    auto app = StartGame(dir.File("save.db"), false);
    ASSERT_NE(app, nullptr);
    const GameManager& gm = *app->Manager();
    std::set<std::string> symbols;
    std::map<std::string, std::string> shapeOfHue, hueOfShape;
    for (const BallColorScheme& s : gm.ballColorSchemes) {
        // The hue is the colour's name without its shade prefix, so a plain colour and its Light
        // and Metallic shades fall under one key. A name without either prefix stays as it is.
        std::string hue(EnumName(s.ballColor));
        for (const char* shade : {"Light", "Metallic"}) {
            if (hue.starts_with(shade))
                hue = hue.substr(std::string(shade).size());
        }
        ASSERT_NE(s.assistSymbol, nullptr) << hue;
        const std::string& symbol = s.assistSymbol->name;
        // insert reports false for a name already in the set, which means that two colours share
        // one symbol.
        EXPECT_TRUE(symbols.insert(symbol).second) << symbol << " marks two colours";
        std::string shape = symbol;
        for (const char* cut : {"Hollow", "Split"}) {
            if (shape.ends_with(cut))
                shape.resize(shape.size() - std::string(cut).size());
        }
        // emplace keeps an entry that is already there and returns it. The first shade of a hue
        // therefore sets the shape, and later shades are compared with it. The second map does the
        // same the other way round, so two hues cannot share a shape.
        EXPECT_EQ(shapeOfHue.emplace(hue, shape).first->second, shape) << hue;
        EXPECT_EQ(hueOfShape.emplace(shape, hue).first->second, hue) << shape;
    }
}

}  // namespace
}  // namespace magbeads::e2e
