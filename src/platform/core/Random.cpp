/*
 * Spreads a 64-bit seed over four 32-bit words of state and shapes the words drawn from it into
 * ranges, rotations and points. The draws all go through `NextU32`, so the same seed and the same
 * order of calls repeat the same results. One draw added or dropped shifts what follows.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    // `SplitMix` is one-to-one and moves `x` on at each call, so `a` and `b` differ and the state
    // can't be all zero, which `NextU32` would never leave.
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextU32() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // The high half of the 64-bit product stays below `span`: with span 6, a draw of 0x80000000
    // gives 3.
    uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(r));
}

float Random::Range(float min, float max) {
    // 24 random bits mapped onto [0, 1] inclusive of both ends.
    float u = static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * u;
}

Quat Random::Rotation() {
    // Shoemake's method: uniform over the rotation group.
    float u1 = Value(), u2 = Value() * 2 * std::numbers::pi_v<float>,
          u3 = Value() * 2 * std::numbers::pi_v<float>;
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return Quat{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}
        .Normalized();
}

// Draws from the enclosing cube until a point falls in the sphere, about 1.9 tries on average, so
// the number of draws used varies.
Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1)
            return p;
    }
}

}  // namespace engine
