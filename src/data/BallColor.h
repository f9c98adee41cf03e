#pragma once

#include <cstdint>

namespace magbeads {

/// Colour of a bead, a home compartment and the magnet tube; the value is also the index of the
/// colour's scheme in `GameManager::ballColorSchemes`.
enum class BallColor : std::int32_t {
    Blue,
    Green,
    Orange,
    Pink,
    Purple,
    Red,
    Teal,
    Yellow,
    White,
    Black,
    Gray,
    Tan,
    Brown,
    LightBlue,
    LightBrown,
    LightGray,
    LightGreen,
    LightOrange,
    LightPink,
    LightPurple,
    LightRed,
    LightTan,
    LightTeal,
    LightYellow,
    MetallicBlack,
    MetallicBlue,
    MetallicBrown,
    MetallicGray,
    MetallicGreen,
    MetallicOrange,
    MetallicPink,
    MetallicPurple,
    MetallicRed,
    MetallicTan,
    MetallicTeal,
    MetallicWhite,
    MetallicYellow,
};

/// Number of `BallColor` values.
inline constexpr int kBallColorCount = 37;

}  // namespace magbeads
