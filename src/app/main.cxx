#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "scene/SceneLoader.h"
#ifdef MAGBEADS_HAS_DESKTOP
#include "app/DesktopRunner.h"
#include "platform/core/Diagnostics.h"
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
    if (o.checkScene) {
        RegisterAllComponents();
        return CheckScene(ResolveScenePath(o));
    }
    auto app = GameApp::Create(o, std::cerr);
    if (!app)
        return 2;
    if (o.headless)
        return RunHeadless(*app);
#ifdef MAGBEADS_HAS_DESKTOP
    return RunDesktop(*app);
#else
    engine::Error() << "built without a window; use --headless";
    return 2;
#endif
}
