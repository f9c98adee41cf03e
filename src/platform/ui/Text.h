#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/render/RenderList.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

/// A line or block of text on the interface, in the packaged font.
class Text : public DescribedComponent<Text> {
public:
    static constexpr std::string_view kClassName = "Text";
    static void Describe(FieldList<Text>& f);

    std::string text;
    /// Glyph height in canvas units.
    float fontSize = 64;
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::MiddleCenter;

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

/// Text placed in the 3D world at its object's position (compartment percentages), facing the
/// camera.
class WorldLabel : public DescribedComponent<WorldLabel> {
public:
    static constexpr std::string_view kClassName = "WorldLabel";
    static void Describe(FieldList<WorldLabel>& f);

    std::string text;
    /// Glyph height in world units.
    float size = 0.5f;
    Color color = Color::White();

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

}  // namespace engine
