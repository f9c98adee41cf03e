#pragma once

#include <string_view>

#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Sequence.h"

namespace magbeads {

/// Draws the eye to a button: after `delayInterval` it swells to `scaleAmount` and back to its
/// resting scale twice, over and over, until stopped. Runs on game time.
class ButtonPulseController : public engine::DescribedComponent<ButtonPulseController> {
public:
    static constexpr std::string_view kClassName = "ButtonPulseController";
    /// No scene-set fields; `InitPulse` and `StopPulse` may be bound to buttons.
    static void Describe(engine::FieldList<ButtonPulseController>& f);

    /// Takes the element's resting scale (its local scale on the first axis).
    void Awake() override;
    /// Starts the pulse from rest; a pulse already running is replaced, not stacked.
    void InitPulse();
    /// Stops the pulse and every other tween of the element, and puts it back at rest.
    void StopPulse();

    /// Resting scale, on all three axes.
    [[nodiscard]] float StartingScale() const { return startingScale; }
    /// A pulse is running.
    [[nodiscard]] bool IsPulsing() const { return seq.IsValid(); }

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }

private:
    /// One double pulse, which starts the next when it ends.
    void PulseCycle();
    /// Takes the resting scale once, also when a call comes before the element was ever active.
    void TakeStartingScale();

    float delayInterval = 0;
    float scaleAmount = 1.4f;
    float scaleDuration = 0.6f;
    float startingScale = 1;
    engine::Sequence seq;
    bool startingScaleTaken = false;
};

}  // namespace magbeads
