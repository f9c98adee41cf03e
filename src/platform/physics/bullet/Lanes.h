#pragma once

#include <LinearMath/btVector3.h>

#if defined(__SSE2__) && !defined(MAGBEADS_PORTABLE_LANES)
#include <emmintrin.h>
#endif

namespace engine::lanes {

// Four floats worked on at once: SSE registers where the target has SSE2, plain floats
// elsewhere (arm64 phones) or when MAGBEADS_PORTABLE_LANES asks for them on x86 (to test them).
// Both give the same numbers: each lane's products and sums are taken in the same order, so each
// rounds the same.

#if defined(__SSE2__) && !defined(MAGBEADS_PORTABLE_LANES)

using Lanes = __m128;

inline Lanes Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);  // Bullet as built by Debian aligns nothing
}
inline void Store(btVector3& v, Lanes x) {
    _mm_storeu_ps(v.m_floats, x);
}
inline Lanes Splat(btScalar s) {
    return _mm_set1_ps(s);
}
inline Lanes Add(Lanes a, Lanes b) {
    return _mm_add_ps(a, b);
}
inline Lanes Mul(Lanes a, Lanes b) {
    return _mm_mul_ps(a, b);
}
inline btScalar First(Lanes x) {
    return _mm_cvtss_f32(x);
}
inline btScalar Second(Lanes x) {
    return _mm_cvtss_f32(_mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 1, 1, 1)));
}

namespace detail {
inline Lanes XyzMask() {
    return _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
}
inline Lanes Blend(Lanes mask, Lanes yes, Lanes no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}
}  // namespace detail

// x, y and z, the fourth lane zero.
inline Lanes Xyz(Lanes v) {
    return _mm_and_ps(v, detail::XyzMask());
}
// v with x, y and z of `x`, its fourth lane as it was.
inline void StoreXyz(btVector3& v, Lanes x) {
    Store(v, detail::Blend(detail::XyzMask(), x, Load(v)));
}
// Whether each of x, y and z is 0 or 1.
inline bool XyzNoughtOrOne(Lanes x) {
    const Lanes either =
        _mm_or_ps(_mm_cmpeq_ps(x, _mm_setzero_ps()), _mm_cmpeq_ps(x, _mm_set1_ps(1)));
    return (_mm_movemask_ps(either) & 7) == 7;
}

// Lanes 0 and 1: a row's velocity sums for body A and body B, each the sum of two dot products
// of three, from their products given: (l.x + l.y) + l.z + ((a.x + a.y) + a.z).
inline Lanes PairSums(Lanes linearA, Lanes angularA, Lanes linearB, Lanes angularB) {
    const Lanes lowA = _mm_unpacklo_ps(linearA, angularA);   // lA.x aA.x lA.y aA.y
    const Lanes lowB = _mm_unpacklo_ps(linearB, angularB);   // lB.x aB.x lB.y aB.y
    const Lanes highA = _mm_unpackhi_ps(linearA, angularA);  // lA.z aA.z
    const Lanes highB = _mm_unpackhi_ps(linearB, angularB);  // lB.z aB.z
    const Lanes x = _mm_movelh_ps(lowA, lowB);
    const Lanes y = _mm_movehl_ps(lowB, lowA);
    const Lanes z = _mm_movelh_ps(highA, highB);
    // lA, aA, lB, aB: each dot product of three.
    const Lanes dots = _mm_add_ps(_mm_add_ps(x, y), z);
    const Lanes odd = _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(3, 3, 3, 1));
    const Lanes even = _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(2, 2, 2, 0));
    return _mm_add_ps(even, odd);
}

// Lanes 0 and 1: (p.x + p.y) + p.z and (q.x + q.y) + q.z.
inline Lanes TwoSums(Lanes p, Lanes q) {
    const Lanes low = _mm_unpacklo_ps(p, q);   // p.x q.x p.y q.y
    const Lanes high = _mm_unpackhi_ps(p, q);  // p.z q.z
    return _mm_add_ps(_mm_add_ps(low, _mm_movehl_ps(low, low)), high);
}

// Bullet's limits on a row's impulse, taken without jumps (whether a row lands below, inside or
// above its limits is beyond a branch predictor): the sum of the applied impulse and the change
// held between the limits goes into `applied`, and the change that makes it is returned.
inline btScalar Limit(btScalar& applied, btScalar delta, btScalar lower, btScalar upper) {
    const Lanes before = _mm_set_ss(applied);
    const Lanes change = _mm_set_ss(delta);
    const Lanes low = _mm_set_ss(lower);
    const Lanes high = _mm_set_ss(upper);
    const Lanes sum = _mm_add_ss(before, change);
    const Lanes below = _mm_cmplt_ss(sum, low);
    const Lanes above = _mm_andnot_ps(below, _mm_cmpgt_ss(sum, high));
    const Lanes limit = detail::Blend(above, high, low);
    const Lanes held = _mm_or_ps(below, above);
    applied = _mm_cvtss_f32(detail::Blend(held, limit, sum));
    return _mm_cvtss_f32(detail::Blend(held, _mm_sub_ss(limit, before), change));
}

// Limit for limits that are in order (lower <= upper, or either not a number), in fewer steps:
// the sum is held by the upper limit and then by the lower one, and a change that leaves it
// inside stays as it is.
inline btScalar LimitInOrder(btScalar& applied, btScalar delta, btScalar lower, btScalar upper) {
    const Lanes before = _mm_set_ss(applied);
    const Lanes change = _mm_set_ss(delta);
    const Lanes low = _mm_set_ss(lower);
    const Lanes high = _mm_set_ss(upper);
    const Lanes sum = _mm_add_ss(before, change);
    // min and max give their second operand unless the first is strictly past it, as Bullet's
    // tests do; a sum that is not a number passes both.
    const Lanes held = _mm_max_ss(low, _mm_min_ss(high, sum));
    const Lanes past = _mm_or_ps(_mm_cmplt_ss(sum, low), _mm_cmplt_ss(high, sum));
    applied = _mm_cvtss_f32(held);
    return _mm_cvtss_f32(detail::Blend(past, _mm_sub_ss(held, before), change));
}

// Bullet's lower limit on a contact's impulse (no upper one), as Limit.
inline btScalar LimitBelow(btScalar& applied, btScalar delta, btScalar lower) {
    const Lanes before = _mm_set_ss(applied);
    const Lanes change = _mm_set_ss(delta);
    const Lanes low = _mm_set_ss(lower);
    const Lanes sum = _mm_add_ss(before, change);
    const Lanes below = _mm_cmplt_ss(sum, low);
    applied = _mm_cvtss_f32(detail::Blend(below, low, sum));
    return _mm_cvtss_f32(detail::Blend(below, _mm_sub_ss(low, before), change));
}

#else

struct alignas(16) Lanes {
    btScalar v[4];
};

inline Lanes Load(const btVector3& v) {
    return {{v.m_floats[0], v.m_floats[1], v.m_floats[2], v.m_floats[3]}};
}
inline void Store(btVector3& v, Lanes x) {
    for (int i = 0; i < 4; ++i) {
        v.m_floats[i] = x.v[i];
    }
}
inline Lanes Splat(btScalar s) {
    return {{s, s, s, s}};
}
inline Lanes Add(Lanes a, Lanes b) {
    return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}
inline Lanes Mul(Lanes a, Lanes b) {
    return {{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}};
}
inline btScalar First(Lanes x) {
    return x.v[0];
}
inline btScalar Second(Lanes x) {
    return x.v[1];
}
inline Lanes Xyz(Lanes v) {
    return {{v.v[0], v.v[1], v.v[2], 0}};
}
inline void StoreXyz(btVector3& v, Lanes x) {
    for (int i = 0; i < 3; ++i) {
        v.m_floats[i] = x.v[i];
    }
}
inline bool XyzNoughtOrOne(Lanes x) {
    for (int i = 0; i < 3; ++i) {
        if (x.v[i] != 0 && x.v[i] != 1) {
            return false;
        }
    }
    return true;
}

namespace detail {
inline btScalar Sum3(Lanes x) {
    return (x.v[0] + x.v[1]) + x.v[2];
}
}  // namespace detail

inline Lanes PairSums(Lanes linearA, Lanes angularA, Lanes linearB, Lanes angularB) {
    return {{detail::Sum3(linearA) + detail::Sum3(angularA),
             detail::Sum3(linearB) + detail::Sum3(angularB), 0, 0}};
}
inline Lanes TwoSums(Lanes p, Lanes q) {
    return {{detail::Sum3(p), detail::Sum3(q), 0, 0}};
}

inline btScalar Limit(btScalar& applied, btScalar delta, btScalar lower, btScalar upper) {
    const btScalar before = applied;
    const btScalar sum = before + delta;
    if (sum < lower) {
        applied = lower;
        return lower - before;
    }
    if (sum > upper) {
        applied = upper;
        return upper - before;
    }
    applied = sum;
    return delta;
}
inline btScalar LimitInOrder(btScalar& applied, btScalar delta, btScalar lower, btScalar upper) {
    return Limit(applied, delta, lower, upper);
}
inline btScalar LimitBelow(btScalar& applied, btScalar delta, btScalar lower) {
    const btScalar before = applied;
    const btScalar sum = before + delta;
    if (sum < lower) {
        applied = lower;
        return lower - before;
    }
    applied = sum;
    return delta;
}

#endif

}  // namespace engine::lanes
