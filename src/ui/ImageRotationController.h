#pragma once

#include <string_view>

#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

/// Spins an interface image steadily about its own forward axis (into the screen).
class ImageRotationController : public engine::DescribedComponent<ImageRotationController> {
public:
    static constexpr std::string_view kClassName = "ImageRotationController";
    static void Describe(engine::FieldList<ImageRotationController>& f);

    /// Speed of the spin in degrees per second; the sign gives the direction.
    float rotationSpeed = 0;

    /// Turns the element by `rotationSpeed` times the frame time.
    void Update() override;
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

}  // namespace magbeads
