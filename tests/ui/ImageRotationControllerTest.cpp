/*
 * Runs a rotating image for one simulated second at several frame rates and checks that the angle
 * depends on speed and elapsed time, not on the number of frames.
 */
#include "ui/ImageRotationController.h"

#include <gtest/gtest.h>

#include "platform/runtime/Runtime.h"
#include "ui/UiComponents.h"

namespace magbeads {
namespace {

TEST(ImageRotationController, TurnsBySpeedTimesTimeAboutItsForwardAxisAtAnyFrameRate) {
    const struct {
        float speed;
        int framesPerSecond;
        float degreesAfterOneSecond;
    } cases[] = {
        {.speed = 0, .framesPerSecond = 60, .degreesAfterOneSecond = 0},
        {.speed = 90, .framesPerSecond = 60, .degreesAfterOneSecond = 90},
        {.speed = 90, .framesPerSecond = 25, .degreesAfterOneSecond = 90},
        {.speed = 90, .framesPerSecond = 144, .degreesAfterOneSecond = 90},
        {.speed = -45, .framesPerSecond = 60, .degreesAfterOneSecond = -45},
    };
    for (const auto& c : cases) {
        engine::Runtime rt{engine::RuntimeSettings{}};
        RegisterUiComponents();
        engine::Scene& scene = rt.GetScene();
        scene.BeginLoad();
        engine::Object* image = scene.CreateObject("Sunrays");
        // The speed is set before EndLoad, so it is in place before the first frame.
        image->AddComponent<ImageRotationController>()->rotationSpeed = c.speed;
        scene.EndLoad();
        // At 25 frames per second, each 0.04 s frame turns 3.6 degrees at speed 90, which adds up
        // to 90.
        for (int i = 0; i < c.framesPerSecond; ++i)
            rt.Frame(1.0f / static_cast<float>(c.framesPerSecond));
        const engine::Vec3 euler = image->GetTransform().LocalEulerAngles();
        // Maps angles above 180 to negative ones, so a reading of 315 compares as -45.
        const float z = euler.z > 180 ? euler.z - 360 : euler.z;
        EXPECT_NEAR(z, c.degreesAfterOneSecond, 0.01f) << c.speed << " at " << c.framesPerSecond;
        EXPECT_NEAR(euler.x, 0, 0.01f);
        EXPECT_NEAR(euler.y, 0, 0.01f);
    }
}

}  // namespace
}  // namespace magbeads
