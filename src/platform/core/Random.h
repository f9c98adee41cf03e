#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

/// The one seedable random generator (xoshiro128**). Integer ranges exclude the upper bound,
/// float ranges include both ends.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    /// An integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    /// A float in [min, max].
    float Range(float min, float max);
    /// A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    /// A uniformly random rotation.
    Quat Rotation();
    /// A point uniformly inside the unit sphere.
    Vec3 InsideUnitSphere();
    uint32_t NextU32();

private:
    uint32_t s_[4]{};
};

}  // namespace engine
