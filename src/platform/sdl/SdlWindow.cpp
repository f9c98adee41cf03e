/*
 * Opens a window with an OpenGL context, gathers its events and works out where the fixed-size
 * game screen lies in it. Open builds the object step by step, and an early return leaves the
 * destructor to undo the steps already done. ScreenViewport derives the letterbox from the current
 * drawable size; Placement turns it into fractions from the top-left, which PollInput hands to
 * input_ with each event. Sizes are asked of SDL anew on each call, so a resize leaves nothing
 * stale here.
 */
#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<SdlWindow> {
        if (error)
            *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (settings.screenWidth <= 0 || settings.screenHeight <= 0) {
        if (error)
            *error = "the screen size must be positive";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail("cannot start SDL video");
    // Made only once video has started, so the destructor's SDL_QuitSubSystem has a start to match
    // on every later return.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->screenWidth_ = settings.screenWidth;
    w->screenHeight_ = settings.screenHeight;

    // The reference screen, shrunk to fit the desktop's usable area.
    SDL_Rect usable{0, 0, settings.screenWidth, settings.screenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = {0, 0, 1280, 800};
    // The cap of 1.0 keeps the window from growing past the screen's own size. For 1242x2688 on a
    // 1280x800 desktop the height decides: 0.92 * 800 / 2688 is about 0.274, which gives a window
    // of 340x736.
    double fit = std::min(
        {1.0, 0.92 * usable.h / settings.screenHeight, 0.92 * usable.w / settings.screenWidth});
    int width = std::max(1, static_cast<int>(std::lround(settings.screenWidth * fit)));
    int height = std::max(1, static_cast<int>(std::lround(settings.screenHeight * fit)));

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        settings.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_)
        return fail("cannot open the window");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_)
        return fail(settings.gles ? "cannot create an OpenGL ES 3.0 context"
                                  : "cannot create an OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes before its window and both before the video subsystem; after a failed Open
    // either may still be null.
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last SDL user shuts it down whole, which also lets go of its system connections.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

const InputFrame& SdlWindow::PollInput() {
    input_.BeginFrame();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    Vec2 windowSize{static_cast<float>(ww), static_cast<float>(wh)};
    // Taken once, so every event of this call is mapped with the same sizes, even if one of them
    // is a resize.
    ScreenPlacement placement = Placement();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A request to close the window reaches input_ as SDL_QUIT, in place of the window event.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            input_.Handle(quit, windowSize, placement);
            continue;
        }
        input_.Handle(event, windowSize, placement);
    }
    return input_.Frame();
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

Vec2 SdlWindow::ScreenSize() const {
    return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
}

PixelRect SdlWindow::Drawable() const {
    PixelRect r;
    SDL_GL_GetDrawableSize(window_, &r.width, &r.height);
    return r;
}

PixelRect SdlWindow::ScreenViewport() const {
    PixelRect d = Drawable();
    // The smaller ratio makes the whole screen fit. A 1242x2688 screen in a 1000x800 drawable
    // scales by about 0.298 to 370x800 and sits at x = 315, y = 0.
    double scale = std::min(static_cast<double>(d.width) / screenWidth_,
                            static_cast<double>(d.height) / screenHeight_);
    PixelRect v;
    v.width = std::max(1, static_cast<int>(std::lround(screenWidth_ * scale)));
    v.height = std::max(1, static_cast<int>(std::lround(screenHeight_ * scale)));
    v.x = (d.width - v.width) / 2;
    v.y = (d.height - v.height) / 2;
    return v;
}

ScreenPlacement SdlWindow::Placement() const {
    PixelRect d = Drawable(), v = ScreenViewport();
    // At least 1, so a drawable of zero size does not divide by zero.
    float dw = static_cast<float>(std::max(d.width, 1)),
          dh = static_cast<float>(std::max(d.height, 1));
    ScreenPlacement p;
    p.left = static_cast<float>(v.x) / dw;
    // v.y counts from the bottom while top counts from the top, so what is left above the viewport
    // is measured here.
    p.top = static_cast<float>(d.height - v.y - v.height) / dh;
    p.width = static_cast<float>(v.width) / dw;
    p.height = static_cast<float>(v.height) / dh;
    p.screenSize = ScreenSize();
    return p;
}

}  // namespace engine
