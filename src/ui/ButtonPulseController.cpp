/*
 * Pulses an element with a tween sequence whose last step builds the next one. Starting goes
 * through stopping first, so the old sequence is killed and the scale is back at rest before a new
 * cycle is queued.
 */
#include "ui/ButtonPulseController.h"

#include "platform/components/Tweens.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace magbeads {

namespace {
engine::Vec3 Uniform(float s) {
    return {s, s, s};
}
}  // namespace

void ButtonPulseController::Describe(engine::FieldList<ButtonPulseController>& f) {
    f.Method("InitPulse", &ButtonPulseController::InitPulse)
        .Method("StopPulse", &ButtonPulseController::StopPulse);
}

void ButtonPulseController::Awake() {
    TakeStartingScale();
}

void ButtonPulseController::TakeStartingScale() {
    if (startingScaleTaken)
        return;
    // Set once and never cleared, so a later call made in mid-swell cannot record an enlarged
    // scale as the resting one.
    startingScaleTaken = true;
    startingScale = GetTransform().LocalScale().x;
}

void ButtonPulseController::InitPulse() {
    StopPulse();
    PulseCycle();
}

void ButtonPulseController::PulseCycle() {
    auto* tweens = GetScene().GetService<engine::TweenManager>();
    if (tweens == nullptr)
        return;
    engine::Transform& t = GetTransform();
    auto scaleTo = [&](float s) {
        return engine::Tweens::Scale(*tweens, t, Uniform(s), scaleDuration)
            .SetEase(engine::Ease::InOutQuad);
    };
    engine::Handle<ButtonPulseController> self(this);
    seq = tweens->CreateSequence(engine::Tweens::Of(t));
    // With the default values a cycle lasts 0 + 4 x 0.6 = 2.4 s.
    seq.AppendInterval(delayInterval)
        .Append(scaleTo(scaleAmount))
        .Append(scaleTo(startingScale))
        .Append(scaleTo(scaleAmount))
        .Append(scaleTo(startingScale))
        .AppendCallback([self] {
            if (ButtonPulseController* pulse = self.Get())
                pulse->PulseCycle();
        });
}

void ButtonPulseController::StopPulse() {
    // Must come before the scale is written below: if `Awake` has not run yet, `startingScale`
    // still holds its default of 1.
    TakeStartingScale();
    seq.Kill();
    auto* tweens = GetScene().GetService<engine::TweenManager>();
    if (tweens != nullptr) {
        tweens->Kill(&GetTransform());
        if (auto* rect = GetObject().GetComponent<engine::RectTransform>())
            tweens->Kill(rect);
    }
    GetTransform().SetLocalScale(Uniform(startingScale));
}

}  // namespace magbeads
