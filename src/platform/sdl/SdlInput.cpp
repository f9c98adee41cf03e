/*
 * Folds SDL events into one `InputFrame`. `BeginFrame` drops what belonged to the previous frame,
 * and `Handle` then applies each event, passing positions through `ScreenPlacement`. Mouse and
 * fingers share a single primary pointer, with `mouseDown_` and `pointerFinger_` remembering
 * across frames who pressed it. `BeginFrame` must run before a frame's events, or their presses
 * and keys would be wiped.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {
std::optional<InputKey> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE:
            return InputKey::Space;
        case SDLK_RIGHT:
            return InputKey::Right;
        case SDLK_PLUS:
        // The plus sign shares a key with equals on many layouts, so it works without Shift.
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return InputKey::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return InputKey::Minus;
        default:
            return std::nullopt;
    }
}
}  // namespace

Vec2 ScreenPlacement::ToScreen(float windowX, float windowY) const {
    // Window positions are fractions from the top left. With left 0.1 and width 0.8, 0.5 lands in
    // the middle of the screen. The flip of y puts the origin at the bottom; points outside the
    // placement are not clamped.
    float x = (windowX - left) / width, y = (windowY - top) / height;
    return {x * screenSize.x, (1 - y) * screenSize.y};
}

void SdlInput::BeginFrame() {
    // `pointerHeld` and the position stay, since they describe a state and not an event.
    frame_.pointerPressed = frame_.pointerReleased = false;
    frame_.quit = false;
    frame_.keys.clear();
    auto& touches = frame_.touches;
    // Lifted touches stay for the frame in which they ended and go at the start of the next one.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const InputTouch& t) {
                                     return t.phase == InputTouchPhase::Ended ||
                                            t.phase == InputTouchPhase::Canceled;
                                 }),
                  touches.end());
    for (InputTouch& t : touches) {
        t.phase = InputTouchPhase::Stationary;
        t.delta = {};
    }
}

// The pointer is good until `touches` next changes size.
InputTouch* SdlInput::FindTouch(std::int64_t id) {
    for (InputTouch& t : frame_.touches)
        if (t.fingerId == id)
            return &t;
    return nullptr;
}

void SdlInput::Press(Vec2 at) {
    frame_.pointerPosition = at;
    frame_.pointerPressed = true;
    frame_.pointerHeld = true;
}

void SdlInput::Release(Vec2 at) {
    frame_.pointerPosition = at;
    // `pointerPressed` is left alone, so a quick click shows both flags in the same frame.
    frame_.pointerReleased = true;
    frame_.pointerHeld = false;
}

void SdlInput::Handle(const SDL_Event& event, Vec2 windowSize, const ScreenPlacement& placement) {
    auto fromMouse = [&](int x, int y) {
        // SDL gives the mouse in window units but fingers as fractions, so the mouse is divided
        // down first. The minimum of 1 avoids dividing by zero.
        return placement.ToScreen(static_cast<float>(x) / std::max(windowSize.x, 1.0f),
                                  static_cast<float>(y) / std::max(windowSize.y, 1.0f));
    };
    switch (event.type) {
        case SDL_QUIT:
            frame_.quit = true;
            break;
        case SDL_KEYDOWN:
            if (auto key = KeyOf(event.key.keysym.sym))
                frame_.keys.push_back(*key);
            break;
        case SDL_MOUSEMOTION:
            // SDL also turns touches into mouse events; those are skipped because the finger cases
            // already handle them.
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            frame_.pointerPosition = fromMouse(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            mouseDown_ = true;
            Press(fromMouse(event.button.x, event.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a press seen here is ignored.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                break;
            mouseDown_ = false;
            Release(fromMouse(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN: {
            Vec2 at = placement.ToScreen(event.tfinger.x, event.tfinger.y);
            InputTouch fresh{event.tfinger.fingerId, InputTouchPhase::Began, at, {}};
            // A finger can lift and land again within a frame while its ended touch is still
            // listed; replacing that entry keeps ids unique.
            if (InputTouch* old = FindTouch(event.tfinger.fingerId))
                *old = fresh;
            else
                frame_.touches.push_back(fresh);
            // The first finger takes the pointer if the mouse isn't holding it. Later fingers are
            // plain touches and don't inherit it when the first one lifts.
            if (pointerFinger_ < 0 && !mouseDown_) {
                pointerFinger_ = event.tfinger.fingerId;
                Press(at);
            }
            break;
        }
        case SDL_FINGERMOTION: {
            InputTouch* t = FindTouch(event.tfinger.fingerId);
            if (!t)
                break;
            Vec2 at = placement.ToScreen(event.tfinger.x, event.tfinger.y);
            // Movement adds up over the frame: moves from 100 to 104 and then to 110 give 10.
            t->delta = t->delta + (at - t->position);
            t->position = at;
            // A touch that began this frame stays `Began` even if it moves.
            if (t->phase == InputTouchPhase::Stationary)
                t->phase = InputTouchPhase::Moved;
            if (event.tfinger.fingerId == pointerFinger_)
                frame_.pointerPosition = at;
            break;
        }
        case SDL_FINGERUP: {
            InputTouch* t = FindTouch(event.tfinger.fingerId);
            if (!t)
                break;
            Vec2 at = placement.ToScreen(event.tfinger.x, event.tfinger.y);
            t->delta = t->delta + (at - t->position);
            t->position = at;
            t->phase = InputTouchPhase::Ended;
            if (event.tfinger.fingerId == pointerFinger_) {
                // Frees the pointer for the next finger that goes down.
                pointerFinger_ = -1;
                Release(at);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
