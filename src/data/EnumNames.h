#pragma once

#include <string_view>
#include <vector>

#include "data/BallColor.h"
#include "data/BallShape.h"
#include "data/BeadCollisionTypes.h"
#include "data/ButtonState.h"
#include "data/DropMode.h"
#include "data/MultiScaleBallMode.h"
#include "data/SkinMode.h"
#include "data/SkinObject.h"
#include "platform/reflect/EnumInfo.h"

// The scene file names enumeration values by these names (defined in EnumNames.cpp).
namespace engine {

#define MAGBEADS_DECLARE_ENUM_NAMES(E)                         \
    template <>                                                \
    const std::vector<std::string_view>& EnumInfo<E>::Names(); \
    template <>                                                \
    std::string_view EnumInfo<E>::TypeName();

MAGBEADS_DECLARE_ENUM_NAMES(magbeads::BallColor)
MAGBEADS_DECLARE_ENUM_NAMES(magbeads::SkinObject)
MAGBEADS_DECLARE_ENUM_NAMES(magbeads::BallShape)
MAGBEADS_DECLARE_ENUM_NAMES(magbeads::DropMode)
MAGBEADS_DECLARE_ENUM_NAMES(magbeads::MultiScaleBallMode)
MAGBEADS_DECLARE_ENUM_NAMES(magbeads::BeadCollisionTypes)
MAGBEADS_DECLARE_ENUM_NAMES(magbeads::SkinMode)
MAGBEADS_DECLARE_ENUM_NAMES(magbeads::ButtonState)

#undef MAGBEADS_DECLARE_ENUM_NAMES

}  // namespace engine

namespace magbeads {

/// The name of an enumeration value as the scene file spells it, or "?" outside the enumeration.
template <class E>
[[nodiscard]] std::string_view EnumName(E value) {
    const auto& names = engine::EnumInfo<E>::Names();
    auto i = static_cast<std::size_t>(value);
    return i < names.size() ? names[i] : std::string_view("?");
}

}  // namespace magbeads
