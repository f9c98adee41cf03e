#pragma once

#include <memory>

#include "platform/assets/Sprite.h"
#include "platform/core/Math.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

/// A small picture pinned over its object and turned to face the camera: it follows the object's
/// position and scale but not its rotation, so a mark on a rolling ball stays upright.
class Badge : public DescribedComponent<Badge> {
public:
    static constexpr std::string_view kClassName = "Badge";
    static void Describe(FieldList<Badge>& f);

    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();
    /// Width and height in world units at scale 1.
    float size = 0.1f;
    /// Distance from the object's origin towards the camera, world units at scale 1: lifts the
    /// picture clear of the object's own surface.
    float lift = 0.1f;
    /// Offset along the camera's right and up axes, world units at scale 1: sets the picture
    /// beside its object rather than over it.
    Vec2 shift{0, 0};

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

}  // namespace engine
