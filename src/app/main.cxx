/*
 * Turns the command line into one run and its exit status. Help, version and scene checking finish
 * early; a real run claims the save, waits in a window if the store is busy, then creates the
 * game, runs it and finishes it. Status 2 marks a run that was refused or could not be set up.
 */
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/SaveClaim.h"
#include "platform/core/Diagnostics.h"
#include "scene/SceneLoader.h"
#ifdef MAGBEADS_HAS_DESKTOP
#include "app/DesktopRunner.h"
#include "app/SaveWaitScreen.h"
#include "platform/sdl/SdlMessageBox.h"
#endif

int main(int argc, char** argv) {
    using namespace magbeads;
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        engine::Error() << parsed.error;
        std::cerr << '\n' << UsageText();
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::cout << UsageText();
        return 0;
    }
    if (o.version) {
        std::cout << "magbeads " << MAGBEADS_VERSION << '\n';
        return 0;
    }
    // Done before the claim, so a scene can be checked while a game is playing on the save.
    if (o.checkScene) {
        RegisterAllComponents();
        return CheckScene(ResolveScenePath(o), std::cerr, GameSceneLoader());
    }
    // Declared outside the try block so that the lock outlives the game: the app is destroyed
    // first, on a normal return and on an exception alike.
    const SaveClaim claim = ClaimSave(o);
    if (!claim.refusal.empty()) {
        engine::Error() << claim.refusal;
#ifdef MAGBEADS_HAS_DESKTOP
        // A person who started the game from a menu sees no terminal.
        if (!o.headless && claim.saveInUse && o.autoplayLevels == 0 && o.screenshotPath.empty())
            engine::ShowMessageBox("magbeads", claim.refusal);
#endif
        return 2;
    }
#ifdef MAGBEADS_HAS_DESKTOP
    // Closing the waiting window is the player's choice, not a failure, hence status 0.
    if (!o.headless && !WaitForSaveInWindow(o))
        return 0;
#endif
    // The engine refuses values it cannot play by throwing; a scene that got past its checks
    // with one ends the run with one line, not an abort.
    try {
        auto app = GameApp::Create(o, std::cerr);
        if (!app)
            return 2;
#ifdef MAGBEADS_HAS_DESKTOP
        const int status = o.headless ? RunHeadless(*app) : RunDesktop(*app);
#else
        if (!o.headless) {
            engine::Error() << "built without a window; use --headless";
            return 2;
        }
        const int status = RunHeadless(*app);
#endif
        // The runner's status is not final: a run that ended with 0 still exits with 3 when
        // progress was not saved.
        return app->Finish(status, std::cerr);
    } catch (const std::exception& e) {
        engine::Error() << ResolveScenePath(o) << ": the game cannot play this scene: " << e.what();
        return 2;
    }
}
