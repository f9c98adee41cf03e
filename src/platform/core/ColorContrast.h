#pragma once

#include "platform/core/Math.h"

namespace engine {

/// The relative luminance of a colour given in sRGB: 0 for black, 1 for white.
[[nodiscard]] float RelativeLuminance(Color c);
/// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
[[nodiscard]] float ContrastRatio(Color a, Color b);
/// Black or white, whichever reads better on `background`.
[[nodiscard]] Color ReadableTextOn(Color background);

}  // namespace engine
