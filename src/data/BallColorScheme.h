#pragma once

#include <memory>

#include "data/BallColor.h"
#include "data/EnumNames.h"
#include "platform/assets/Material.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Math.h"
#include "platform/reflect/FieldList.h"

namespace magbeads {

/// The look of one colour; entry k of `GameManager::ballColorSchemes` describes colour value k.
struct BallColorScheme {
    static constexpr const char* kRecordName = "BallColorScheme";
    static void Describe(engine::FieldList<BallColorScheme>& f) {
        f.Field("ballColor", &BallColorScheme::ballColor)
            .Field("BallColorMaterial", &BallColorScheme::BallColorMaterial)
            .Field("BallHighlightColor", &BallColorScheme::BallHighlightColor)
            .Field("UIColor", &BallColorScheme::UIColor)
            .Field("SpriteColor", &BallColorScheme::SpriteColor)
            .Field("assistSymbol", &BallColorScheme::assistSymbol);
    }

    /// Label of the entry; lookups go by position, not by this field.
    BallColor ballColor = BallColor::Blue;
    /// Material of beads, compartments and tube meshes of this colour.
    std::shared_ptr<const engine::Material> BallColorMaterial;
    /// Colour a bead of this colour flashes when highlighted.
    engine::Color BallHighlightColor = engine::Color::White();
    /// Colour of a compartment's count text.
    engine::Color UIColor = engine::Color::Clear();
    /// Colour of the colour button, the tube's sprites and beacons.
    engine::Color SpriteColor = engine::Color::Clear();
    /// Symbol that beads, compartments, buttons and the tube of this colour carry while colour
    /// assist is on; colours of one hue share it. None: this colour carries no symbol.
    std::shared_ptr<const engine::Sprite> assistSymbol;
};

}  // namespace magbeads
