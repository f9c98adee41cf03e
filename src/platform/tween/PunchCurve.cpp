#include "platform/tween/PunchCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Offset at the j-th turning point of n: shrinking swings, every other one on the far side.
float TurningPoint(int j, int n, float elasticity) {
    if (j < 0 || j >= n)
        return 0;
    float size = static_cast<float>(n - j) / static_cast<float>(n);
    return j % 2 == 0 ? size : -size * elasticity;
}

}  // namespace

float PunchCurve(float t, int vibrato, float elasticity) {
    if (!(t > 0) || t >= 1)
        return 0;
    int n = std::clamp(vibrato, 1, 1000);
    float e = elasticity > 0 ? std::min(elasticity, 1.0f) : 0.0f;
    // n turning points between rest at both ends make n + 1 equal segments.
    float position = t * static_cast<float>(n + 1);
    int segment = std::min(static_cast<int>(position), n);
    float s = position - static_cast<float>(segment);
    float from = TurningPoint(segment - 1, n, e);
    float to = TurningPoint(segment, n, e);
    float smooth = (1 - std::cos(std::numbers::pi_v<float> * s)) / 2;
    return from + (to - from) * smooth;
}

}  // namespace engine
