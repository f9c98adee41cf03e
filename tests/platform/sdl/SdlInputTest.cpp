/*
 * Sends events to SdlInput one at a time and reads the frame's state after each. Window positions
 * count from the top left, while results are screen pixels from the bottom left with the letterbox
 * bars taken out. BeginFrame comes before a frame's events: it drops presses, releases and ended
 * touches of the frame before, while fingers still down stay listed. Mouse and touch share one
 * pointer.
 */
#include <gtest/gtest.h>

#include "platform/sdl/SdlInput.h"

// The desktop window's input translation, fed made-up SDL events (no display needed).

namespace engine {
namespace {

class RenderInputTest : public testing::Test {
protected:
    RenderInputTest() {
        // A 1242 x 2688 screen letterboxed in a 1000 x 1000 window: a centred column 462 wide.
        placement.screenSize = {1242, 2688};
        // Placement is in fractions of the window: width is about 0.462 and left about 0.269, with
        // equal bars on both sides.
        placement.width = 1242.0f / 2688.0f;
        placement.left = (1 - placement.width) / 2;
        placement.top = 0;
        placement.height = 1;
    }

    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the event type may be filled
        // in.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
        }
        input.Handle(e, window, placement);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's
    // pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.Handle(e, window, placement);
    }

    SdlInput input;
    ScreenPlacement placement;
    Vec2 window{1000, 1000};
};

TEST_F(RenderInputTest, TheMouseMapsOntoTheLetterboxedScreenFromTheBottomLeft) {
    input.BeginFrame();
    Mouse(SDL_MOUSEMOTION, 500, 500);
    EXPECT_NEAR(input.Frame().pointerPosition.x, 621, 1);
    EXPECT_NEAR(input.Frame().pointerPosition.y, 1344, 1);
    // The column starts at 268.97 and the cast cuts that to 268. The missing pixel is about 2.6
    // screen pixels, hence the tolerance of 3.
    Mouse(SDL_MOUSEMOTION, static_cast<int>(placement.left * 1000), 1000);
    EXPECT_NEAR(input.Frame().pointerPosition.x, 0, 3);
    EXPECT_NEAR(input.Frame().pointerPosition.y, 0, 1);
}

TEST_F(RenderInputTest, APressAndReleaseInOneFrameBothCountAndClearNextFrame) {
    input.BeginFrame();
    Mouse(SDL_MOUSEBUTTONDOWN, 500, 250);
    EXPECT_TRUE(input.Frame().pointerPressed);
    EXPECT_TRUE(input.Frame().pointerHeld);
    Mouse(SDL_MOUSEBUTTONUP, 500, 250);
    EXPECT_TRUE(input.Frame().pointerPressed);
    EXPECT_TRUE(input.Frame().pointerReleased);
    EXPECT_FALSE(input.Frame().pointerHeld);
    // 250 down from the top leaves 0.75 of the height below it, and 0.75 * 2688 = 2016.
    EXPECT_NEAR(input.Frame().pointerPosition.y, 2016, 1);
    input.BeginFrame();
    EXPECT_FALSE(input.Frame().pointerPressed);
    EXPECT_FALSE(input.Frame().pointerReleased);
}

TEST_F(RenderInputTest, MouseEventsMadeUpFromTouchesAreIgnored) {
    input.BeginFrame();
    // SDL can send a mouse event alongside each touch, marked with this id. Counting both would
    // handle one touch twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEMOTION, 100, 100, SDL_TOUCH_MOUSEID);
    EXPECT_FALSE(input.Frame().pointerPressed);
    EXPECT_EQ(input.Frame().pointerPosition, (Vec2{}));
}

TEST_F(RenderInputTest, FingersGoThroughTheirPhasesAndTheFirstDrivesThePointer) {
    input.BeginFrame();
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 9, 0.5f, 0.25f);
    ASSERT_EQ(input.Frame().touches.size(), 2u);
    EXPECT_EQ(input.Frame().touches[0].phase, InputTouchPhase::Began);
    EXPECT_TRUE(input.Frame().pointerPressed);
    // Still the first finger's height; the second one would give 0.75 * 2688 = 2016.
    EXPECT_NEAR(input.Frame().pointerPosition.y, 1344, 1);

    input.BeginFrame();
    EXPECT_EQ(input.Frame().touches[0].phase, InputTouchPhase::Stationary);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.4f);
    EXPECT_EQ(input.Frame().touches[0].phase, InputTouchPhase::Moved);
    // Moving from 0.5 to 0.4 down the window is upward on the screen, so the delta is positive,
    // about 269 pixels.
    EXPECT_NEAR(input.Frame().touches[0].delta.y, 0.1f * 2688, 1);
    EXPECT_NEAR(input.Frame().pointerPosition.y, 0.6f * 2688, 1);
    EXPECT_EQ(input.Frame().touches[1].phase, InputTouchPhase::Stationary);

    input.BeginFrame();
    Finger(SDL_FINGERUP, 9, 0.5f, 0.25f);
    EXPECT_FALSE(input.Frame().pointerReleased) << "only the first finger drives the pointer";
    Finger(SDL_FINGERUP, 7, 0.5f, 0.4f);
    EXPECT_TRUE(input.Frame().pointerReleased);
    EXPECT_EQ(input.Frame().touches[0].phase, InputTouchPhase::Ended);

    // A lifted finger stays listed as Ended for the rest of its frame, so game code can see it,
    // and goes here.
    input.BeginFrame();
    EXPECT_TRUE(input.Frame().touches.empty());
}

TEST_F(RenderInputTest, ClosingTheWindowAsksToQuit) {
    input.BeginFrame();
    SDL_Event e{};
    e.type = SDL_QUIT;
    input.Handle(e, window, placement);
    EXPECT_TRUE(input.Frame().quit);
}

}  // namespace
}  // namespace engine
