#pragma once

#include <memory>

#include "data/EnumNames.h"
#include "data/SkinObject.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/reflect/FieldList.h"

namespace magbeads {

/// What the game knows of one skin object kind: its bead template and its interface colours.
struct SkinObjectData {
    static constexpr const char* kRecordName = "SkinObjectData";
    static void Describe(engine::FieldList<SkinObjectData>& f) {
        f.Field("skinObject", &SkinObjectData::skinObject)
            .Field("skinObjectPrefab", &SkinObjectData::skinObjectPrefab)
            .Field("UIColor", &SkinObjectData::UIColor)
            .Field("SpriteColor", &SkinObjectData::SpriteColor)
            .Field("SkinObjectIcon", &SkinObjectData::SkinObjectIcon);
    }

    /// The kind described.
    SkinObject skinObject = SkinObject::NonSkinObject;
    /// Template (carrying a `BallController`) copied to make a bead of this kind.
    engine::Handle<engine::Object> skinObjectPrefab;
    /// Colour of a skin compartment's count text.
    engine::Color UIColor = engine::Color::Clear();
    /// Colour of the button, the skin-mode compartment and tube meshes and the tube's sprites.
    engine::Color SpriteColor = engine::Color::Clear();
    /// Picture on the colour button in skin mode.
    std::shared_ptr<const engine::Sprite> SkinObjectIcon;
};

}  // namespace magbeads
