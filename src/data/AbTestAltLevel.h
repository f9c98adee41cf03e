#pragma once

#include "platform/reflect/FieldList.h"

namespace magbeads {

/// A regular level replaced by another of the same list for one remote level variant.
struct AbTestAltLevel {
    static constexpr const char* kRecordName = "AbTestAltLevel";
    static void Describe(engine::FieldList<AbTestAltLevel>& f) {
        f.Field("LevelIndex", &AbTestAltLevel::LevelIndex, engine::Range{0, 1e9})
            .Field("AbVariant", &AbTestAltLevel::AbVariant)
            .Field("AltLevelIndex", &AbTestAltLevel::AltLevelIndex, engine::Range{0, 1e9});
    }

    /// Index (from 0) of the regular level replaced.
    int LevelIndex = 0;
    /// Remote variant ("Levels") for which the replacement applies.
    int AbVariant = 0;
    /// Index of the level played instead, in the same list.
    int AltLevelIndex = 0;
};

}  // namespace magbeads
