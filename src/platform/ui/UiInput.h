#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {

class Scene;
class Button;
class Object;

/// Routes taps to interface buttons: a press picks the top-most active, interactable button
/// under the pointer; releasing over the same button clicks it.
class UiInput {
public:
    /// Runs once per frame after input is latched.
    void Update(Scene& scene);
    /// The top-most active button under a screen position, or nullptr.
    [[nodiscard]] static Button* HitTest(Scene& scene, Vec2 screenPosition);
    /// Whether a screen position lies over any active raycast-target image or button.
    [[nodiscard]] static bool IsOverInterface(Scene& scene, Vec2 screenPosition);

private:
    Handle<Button> pressed_;
};

}  // namespace engine
