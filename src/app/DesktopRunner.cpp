#include "app/DesktopRunner.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/GameApp.h"
#include "app/RunLoop.h"
#include "platform/components/PhysicsSystem.h"
#include "platform/runtime/BuildRenderList.h"
#include "platform/sdk/LocalHaptics.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlHaptic.h"
#include "platform/sdl/SdlWindow.h"

namespace magbeads {

namespace {

// Hands what the window read to the engine's input.
void FeedInput(const engine::InputFrame& in, engine::Input& input) {
    input.FeedPointerPosition(in.pointerPosition);
    if (in.pointerPressed && !in.pointerHeld) {
        input.FeedPointerButton(true);
        input.FeedPointerButton(false);
    } else if (in.pointerReleased && in.pointerHeld) {
        input.FeedPointerButton(false);
        input.FeedPointerButton(true);
    } else {
        input.FeedPointerButton(in.pointerHeld);
    }
    std::vector<engine::Touch> touches;
    for (const auto& t : in.touches) {
        touches.push_back({static_cast<int>(t.fingerId), static_cast<engine::TouchPhase>(t.phase),
                           t.position, t.delta});
    }
    input.touchSupported = input.touchSupported || !touches.empty();
    input.FeedTouches(std::move(touches));
}

}  // namespace

int RunDesktop(GameApp& app) {
    const Options& o = app.GetOptions();
    engine::WindowSettings ws;
    ws.screenWidth = o.screenWidth;
    ws.screenHeight = o.screenHeight;
    ws.hidden = !o.screenshotPath.empty();
    ws.vsync = o.autoplayLevels == 0;
    std::string error;
    auto window = engine::SdlWindow::Open(ws, &error);
    if (!window) {
        std::cerr << "magbeads: cannot open a window: " << error << '\n';
        return 2;
    }
    engine::Runtime& rt = app.Runtime();
    auto renderer = engine::GlRenderer::Create(rt.Physics().Meshes(), window->ScreenSize(), &error);
    if (!renderer) {
        std::cerr << "magbeads: cannot draw: " << error << '\n';
        return 2;
    }
    rt.SetAudioOutput(engine::SdlAudioOutput::OpenOrRecord(std::cerr));
    engine::SdlHaptic haptic;
    rt.Sdks().SetHapticDevice([&haptic](engine::HapticPreset p) { haptic.Play(p); });

    RunLoop loop(app);
    engine::RenderList list;
    bool playerDrives = o.autoplayLevels > 0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (;;) {
        const engine::InputFrame& in = window->PollInput();
        if (in.quit)
            return 0;
        if (!playerDrives)
            FeedInput(in, app.Scene().input);
        loop.BeforeFrame();

        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // Built-in player runs and screenshots step the same fixed frames as headless runs.
        if (playerDrives || !o.screenshotPath.empty())
            dt = 1.0f / 60.0f;
        app.Frame(std::min(dt, 0.1f));
        bool over = loop.AfterFrame();

        bool shotDue = !o.screenshotPath.empty() && app.Scene().time.time >= o.screenshotAt;
        // A screenshot run draws only the frame it keeps: software GL is slow.
        if (!o.screenshotPath.empty() && !shotDue) {
            if (over) return loop.ExitStatus();
            continue;
        }
        engine::BuildRenderList(app.Scene(), list);
        renderer->Draw(list);
        if (shotDue) {
            if (!renderer->Screenshot(o.screenshotPath, &error)) {
                std::cerr << "magbeads: --screenshot: " << error << '\n';
                return 2;
            }
            return 0;
        }
        renderer->Present(*window);
        window->SwapBuffers();
        if (over)
            return loop.ExitStatus();
        if (o.screenshotPath.empty() && !ws.vsync)
            std::this_thread::yield();
    }
}

}  // namespace magbeads
