#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/EnumNames.h"
#include "data/SkinObject.h"
#include "platform/assets/Sprite.h"
#include "platform/reflect/FieldList.h"

namespace magbeads {

/// A themed set of skin objects; its index in `GameManager::skinPacks` is its skin id, and pack 0
/// is the standard look.
struct SkinPack {
    static constexpr const char* kRecordName = "SkinPack";
    static void Describe(engine::FieldList<SkinPack>& f) {
        f.Field("name", &SkinPack::name)
            .Field("ComingSoon", &SkinPack::ComingSoon)
            .Field("packIcon", &SkinPack::packIcon)
            .Field("skinsInPack", &SkinPack::skinsInPack)
            .Field("availableForRandomSelection", &SkinPack::availableForRandomSelection)
            .Field("availableAfterLevel", &SkinPack::availableAfterLevel)
            .Field("availableAfterLevelRangeStart", &SkinPack::availableAfterLevelRangeStart)
            .Field("availableAfterLevelRangeEnd", &SkinPack::availableAfterLevelRangeEnd)
            .Field("autoEnableAfterLevel", &SkinPack::autoEnableAfterLevel);
    }

    /// Label of the pack.
    std::string name;
    /// The pack is only announced.
    bool ComingSoon = false;
    /// Picture of the pack on its button and in the gift reveal.
    std::shared_ptr<const engine::Sprite> packIcon;
    /// The pack's skin objects; a level's skin ids are positions in this list.
    std::vector<SkinObject> skinsInPack;
    /// The pack is won by chance only.
    bool availableForRandomSelection = false;
    /// For a pack not won by chance: the user-facing level number from which it is owned.
    int availableAfterLevel = 0;
    /// First number of a locked pack's progress label.
    int availableAfterLevelRangeStart = 0;
    /// Last number of a locked pack's progress label.
    int availableAfterLevelRangeEnd = 0;
    /// Kept with the pack; no rule reads it.
    int autoEnableAfterLevel = 0;
};

}  // namespace magbeads
