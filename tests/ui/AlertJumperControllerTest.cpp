/*
 * Steps an alert object with the hop controller through nine simulated seconds and watches only
 * its anchored position. The frame loop checks the limits and the rest periods as it goes and
 * collects the frame where each hop starts; those times are compared at the end.
 */
#include "ui/AlertJumperController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/Runtime.h"
#include "ui/UiComponents.h"

namespace magbeads {
namespace {

TEST(AlertJumperController, HopsTwoSecondsAfterTheStartThenEveryThreeAndComesBackEachTime) {
    engine::Runtime rt{engine::RuntimeSettings{}};
    engine::Scene& scene = rt.GetScene();
    RegisterUiComponents();
    scene.BeginLoad();
    engine::Object* alert = scene.CreateObject("Alert");
    auto* rect = alert->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = {40, 100};
    alert->AddComponent<AlertJumperController>();
    scene.EndLoad();

    // Frames of 1/60 s: hops start at 2, 5 and 8 s and last 1 s each.
    std::vector<int> hopStarts;
    bool away = false;
    for (int frame = 1; frame <= 9 * 60; ++frame) {
        rt.Frame(1.0f / 60.0f);
        const engine::Vec2 p = rect->anchoredPosition;
        EXPECT_EQ(p.x, 40);
        EXPECT_LE(std::abs(p.y - 100), 25.001f);
        const bool moved = p.y != 100;
        if (moved && !away)
            hopStarts.push_back(frame);
        away = moved;
        // Adding 1 lines up the starts at 2, 5 and 8 s with 0. Frame 210 is 3.5 s, so 4.5 leaves
        // 1.5, in the rest period.
        const double inCycle = std::fmod(frame / 60.0 + 1, 3.0);  // 0 when a hop starts
        // The 0.05 s margins let a hop begin or end a few frames off.
        if (frame > 60 && inCycle > 1.05 && inCycle < 2.95) {
            EXPECT_EQ(p.y, 100) << "frame " << frame;
        }
    }
    ASSERT_EQ(hopStarts.size(), 3u);
    for (size_t i = 0; i < hopStarts.size(); ++i)
        EXPECT_NEAR(hopStarts[i] / 60.0, 2.0 + 3.0 * static_cast<double>(i), 0.05) << i;
}

}  // namespace
}  // namespace magbeads
