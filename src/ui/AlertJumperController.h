#pragma once

#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace magbeads {

/// Makes an interface element hop: every 3 s (a 2 s wait, then a 1 s punch of its anchored
/// position straight up by `jumpAmount`) it springs up and back to where it rests. Game time.
class AlertJumperController : public engine::DescribedComponent<AlertJumperController> {
public:
    static constexpr std::string_view kClassName = "AlertJumperController";

    /// Takes the element's rectangle and its resting anchored position.
    void Awake() override;
    /// Puts the element at rest and starts hopping.
    void Start() override;

    /// The anchored position the element rests at, canvas units.
    [[nodiscard]] engine::Vec2 StartPos() const { return startPos; }

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }

private:
    /// Waits, hops once, and begins again when the hop ends.
    void JumpCycle();

    engine::Handle<engine::RectTransform> rect;
    engine::Vec2 startPos{};
    float jumpAmount = 25;
};

}  // namespace magbeads
