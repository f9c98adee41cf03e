/*
 * Holds a windowed start back while another program has the save's store file busy. A first look
 * returns at once when the file is free; otherwise a small window opens, one fixed render list is
 * built, and a loop redraws it between polls until the file is free or the player quits.
 */
#include "app/SaveWaitScreen.h"

#include <chrono>
#include <thread>

#include "app/GameApp.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/render/RenderList.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/store/StoreFile.h"

namespace magbeads {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(100);
constexpr engine::Color kBackground{0.12f, 0.12f, 0.16f, 1};

engine::RenderList WaitingList(engine::Vec2 screen) {
    engine::RenderList list;
    list.camera.background = kBackground;
    const float scale = list.CanvasScaleFor(screen);
    // The canvas is the screen measured in canvas units: at a scale of 0.5, a screen 1080 wide
    // gives a canvas 2160 wide, so the text centres at 1080 in a box 1944 wide.
    const engine::Vec2 canvas = screen * (1.0f / scale);
    engine::CanvasText words;
    words.text = "waiting for the save\u2026";
    words.center = {canvas.x * 0.5f, canvas.y * 0.5f};
    words.size = {canvas.x * 0.9f, 200};
    words.fontSize = 72;
    list.canvas.emplace_back(std::move(words));
    return list;
}

}  // namespace

bool WaitForSaveInWindow(const Options& options) {
    const std::string save = ResolveSavePath(options);
    if (!engine::StoreFile::IsBusy(save))
        return true;
    engine::WindowSettings settings;
    settings.screenWidth = options.screenWidth;
    settings.screenHeight = options.screenHeight;
    settings.gles = options.gles;
    std::string error;
    // Locals are destroyed in reverse, so the renderer goes before the meshes and the window it
    // was created with.
    auto window = engine::SdlWindow::Open(settings, &error);
    engine::MeshLibrary meshes;
    auto renderer =
        window ? engine::GlRenderer::Create(meshes, window->ScreenSize(), &error) : nullptr;
    if (!renderer)
        return true;  // the store waits all the same, and says so on standard error
    const engine::RenderList list = WaitingList(window->ScreenSize());
    while (engine::StoreFile::IsBusy(save)) {
        if (window->PollInput().quit)
            return false;
        renderer->Draw(list);
        renderer->Present(*window);
        window->SwapBuffers();
        // Sets the pace of the loop: a freed save or a closed window is noticed about 100 ms later
        // at most.
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

}  // namespace magbeads
