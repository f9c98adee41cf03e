#pragma once

#include <memory>

#include "platform/assets/Sprite.h"
#include "platform/core/Math.h"
#include "platform/render/RenderList.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

/// A picture on the interface: a sprite (or a plain rectangle) tinted by a colour and cut by a
/// fill amount.
class Image : public DescribedComponent<Image> {
public:
    static constexpr std::string_view kClassName = "Image";
    static void Describe(FieldList<Image>& f);

    Color color = Color::White();
    std::shared_ptr<const Sprite> sprite;
    /// Part shown, 0 to 1, along `fillMethod` (1 is whole).
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Whether taps stop here (a button's image) or pass through.
    bool raycastTarget = true;

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

/// An outline drawn around the object's image or text.
class Outline : public DescribedComponent<Outline> {
public:
    static constexpr std::string_view kClassName = "Outline";
    static void Describe(FieldList<Outline>& f);

    Color effectColor{0, 0, 0, 0.5f};
    /// Offset of the outline in canvas units.
    Vec2 effectDistance{1, -1};

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

}  // namespace engine
