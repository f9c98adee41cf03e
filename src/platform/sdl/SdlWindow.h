#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/InputFrame.h"
#include "platform/sdl/SdlInput.h"

namespace engine {

/// How to open the game's window.
struct WindowSettings {
    /// The game's screen in pixels (--screen); the window shows it scaled to fit the desktop.
    int screenWidth = 1242;
    int screenHeight = 2688;
    std::string title = "magbeads";
    /// Open without showing the window (screenshots and tests).
    bool hidden = false;
    /// Wait for the display's refresh when presenting.
    bool vsync = true;
    /// Ask for an OpenGL ES 3.0 context (as phones have) instead of OpenGL 3.3 core.
    bool gles = false;
};

/// A rectangle in pixels from the bottom-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// The desktop window with its OpenGL 3.3 core or OpenGL ES 3.0 context, and the input read from
/// it. The game's screen keeps its size and proportions: the window letterboxes it, whatever the
/// window's size or the desktop's pixel density.
class SdlWindow {
public:
    /// Opens the window and makes its GL context current; nullptr, with `error`, when it cannot.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Reads every pending event into this frame's input, which it returns.
    const InputFrame& PollInput();
    /// Shows the back buffer.
    void SwapBuffers();

    /// The game's screen size in pixels.
    [[nodiscard]] Vec2 ScreenSize() const;
    /// The window's drawable size in pixels (larger than the window on a high-density display).
    [[nodiscard]] PixelRect Drawable() const;
    /// Where the game's screen sits in the drawable: centred, as large as fits, proportions kept.
    [[nodiscard]] PixelRect ScreenViewport() const;

private:
    SdlWindow() = default;
    [[nodiscard]] ScreenPlacement Placement() const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int screenWidth_ = 0, screenHeight_ = 0;
    SdlInput input_;
};

}  // namespace engine
