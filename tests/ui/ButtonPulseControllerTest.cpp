/*
 * Plays a button's scale pulse in a running engine and reads the local scale back after a given
 * time. The tests share one scene type whose button rests at 0.5, so a controller that assumed a
 * resting scale of 1 would fail. They cover the shape of the pulse, stopping, starting twice, and
 * a button that is inactive.
 */
#include "ui/ButtonPulseController.h"

#include <gtest/gtest.h>

#include "platform/components/Tweens.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "ui/UiComponents.h"

namespace magbeads {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A button at rest at scale 0.5, awake in a running engine.
struct PulseScene {
    // Must stay declared before the scene reference, which is initialised from it.
    engine::Runtime rt{engine::RuntimeSettings{}};
    engine::Scene& scene = rt.GetScene();
    engine::RectTransform* rect = nullptr;
    ButtonPulseController* pulse = nullptr;

    PulseScene() {
        RegisterUiComponents();
        scene.BeginLoad();
        engine::Object* button = scene.CreateObject("Button");
        button->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        rect = button->AddComponent<engine::RectTransform>();
        pulse = button->AddComponent<ButtonPulseController>();
        scene.EndLoad();
    }
    // Adding 0.5 rounds to the nearest whole frame: 0.6 s is 36 frames even if the float division
    // lands just under 36, where plain truncation would lose one.
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
            rt.Frame(kFrame);
    }
    [[nodiscard]] float Scale() const { return rect->GetTransform().LocalScale().x; }
};

TEST(ButtonPulseController, APulseSwellsToItsTopAndBackTwicePerCycleAndRepeats) {
    PulseScene s;
    s.pulse->InitPulse();
    // Each swell or shrink takes 0.6 s, so the samples fall on the turning points; those from 1.8
    // s on show that the pulse repeats.
    const struct {
        float at;
        float scale;
    } samples[] = {{0.6f, 1.4f}, {1.2f, 0.5f}, {1.8f, 1.4f}, {2.4f, 0.5f}, {3.0f, 1.4f}};
    float t = 0;
    for (const auto& sample : samples) {
        s.RunFor(sample.at - t);
        t = sample.at;
        EXPECT_NEAR(s.Scale(), sample.scale, 0.02f) << "at " << sample.at << " s";
    }
    const engine::Vec3 scale = s.rect->GetTransform().LocalScale();
    EXPECT_EQ(scale.x, scale.y);
    EXPECT_EQ(scale.y, scale.z);
}

TEST(ButtonPulseController, StoppingReturnsToTheRestingScaleNotToOne) {
    PulseScene s;
    s.pulse->StopPulse();  // never pulsed
    EXPECT_EQ(s.Scale(), 0.5f);
    s.pulse->InitPulse();
    s.RunFor(0.45f);
    s.pulse->StopPulse();
    EXPECT_EQ(s.Scale(), 0.5f);
    EXPECT_FALSE(s.pulse->IsPulsing());
    s.RunFor(1);
    EXPECT_EQ(s.Scale(), 0.5f);
}

TEST(ButtonPulseController, StoppingAlsoEndsOtherTweensOfTheSameRectangle) {
    PulseScene s;
    // A two-second slide, still under way when the pulse is stopped after half a second; the
    // position must then hold.
    engine::Tween slide = engine::Tweens::AnchorPos(s.rt.Tweens(), *s.rect, {0, 300}, 2);
    s.RunFor(0.5f);
    s.pulse->StopPulse();
    EXPECT_FALSE(slide.IsValid());
    const float y = s.rect->anchoredPosition.y;
    s.RunFor(1);
    EXPECT_EQ(s.rect->anchoredPosition.y, y);
}

TEST(ButtonPulseController, StartingTwiceLeavesOnePulseRunning) {
    PulseScene s;
    s.pulse->InitPulse();
    s.RunFor(0.3f);
    // Comes in mid-swell. If the scale at that moment were taken as the resting one, the check for
    // 0.5 below would fail.
    s.pulse->InitPulse();
    EXPECT_EQ(s.rt.Tweens().ActiveCount(), 1);
    EXPECT_EQ(s.Scale(), 0.5f);  // restarted from rest
    s.RunFor(0.6f);
    EXPECT_NEAR(s.Scale(), 1.4f, 0.02f);
}

TEST(ButtonPulseController, AButtonFirstShownLaterStillRestsAtItsOwnScale) {
    PulseScene s;
    engine::Object* hidden = s.scene.CreateObject("Hidden");
    // Switched off before the controller is added and not switched on again here, so the resting
    // scale of 0.8 must be found without the button being shown.
    hidden->SetActive(false);
    hidden->GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
    auto* pulse = hidden->AddComponent<ButtonPulseController>();
    pulse->InitPulse();
    s.RunFor(0.3f);
    pulse->StopPulse();
    EXPECT_EQ(hidden->GetTransform().LocalScale().x, 0.8f);
}

}  // namespace
}  // namespace magbeads
