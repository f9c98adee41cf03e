#pragma once

#include <cstdint>

namespace magbeads {

/// Whether a level is played with plain coloured beads or with the selected skin pack.
enum class SkinMode : std::int32_t { Standard, Skin };

}  // namespace magbeads
