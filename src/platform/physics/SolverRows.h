#pragma once

#include <BulletDynamics/ConstraintSolver/btSolverBody.h>
#include <BulletDynamics/ConstraintSolver/btSolverConstraint.h>
#include <emmintrin.h>

#include <limits>

namespace engine {

// One row of the sequential-impulse solver, solved with four-wide SSE arithmetic. Bullet as built
// here has no SIMD path and solves each row through a function pointer with scalar code; these
// give the same numbers (every product and sum is taken in the same order, so each rounds the
// same), at under half the instructions. Each returns the row's residual as Bullet's do.

namespace rows {

inline __m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);  // Bullet as built here aligns nothing
}

// x, y and z lanes; the fourth lane of Bullet's vectors is left as it was.
inline __m128 XyzMask() {
    return _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
}

// (a.x * b.x + a.y * b.y) + a.z * b.z + ((c.x * d.x + c.y * d.y) + c.z * d.z) for both bodies of
// a row at once: lanes 0 and 1 of the result hold body A's and body B's sums.
inline __m128 RowVelocities(__m128 linearA, __m128 angularA, __m128 linearB, __m128 angularB) {
    const __m128 lowA = _mm_unpacklo_ps(linearA, angularA);   // lA.x aA.x lA.y aA.y
    const __m128 lowB = _mm_unpacklo_ps(linearB, angularB);   // lB.x aB.x lB.y aB.y
    const __m128 highA = _mm_unpackhi_ps(linearA, angularA);  // lA.z aA.z
    const __m128 highB = _mm_unpackhi_ps(linearB, angularB);  // lB.z aB.z
    const __m128 x = _mm_movelh_ps(lowA, lowB);
    const __m128 y = _mm_movehl_ps(lowB, lowA);
    const __m128 z = _mm_movelh_ps(highA, highB);
    // lA, aA, lB, aB: each dot product of three.
    const __m128 dots = _mm_add_ps(_mm_add_ps(x, y), z);
    // Lane 0: lA + aA, lane 1: lB + aB.
    const __m128 odd = _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(3, 3, 3, 1));
    const __m128 even = _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(2, 2, 2, 0));
    return _mm_add_ps(even, odd);
}

// velocity += ((direction * invMass) * impulse) * linearFactor, spin += angular * (impulse *
// angularFactor), as btSolverBody::internalApplyImpulse does; the fixed body takes nothing.
inline void Apply(const btSolverBody& body, btVector3& velocity, btVector3& spin,
                  const btVector3& direction, const btVector3& angular, __m128 impulse) {
    if (body.m_originalBody == nullptr) {
        return;
    }
    const __m128 mask = XyzMask();
    const __m128 linear =
        _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(direction), Load(body.m_invMass)), impulse),
                   Load(body.m_linearFactor));
    const __m128 turn = _mm_mul_ps(Load(angular), _mm_mul_ps(impulse, Load(body.m_angularFactor)));
    _mm_storeu_ps(velocity.m_floats, _mm_add_ps(Load(velocity), _mm_and_ps(linear, mask)));
    _mm_storeu_ps(spin.m_floats, _mm_add_ps(Load(spin), _mm_and_ps(turn, mask)));
}

inline btScalar Residual(btScalar delta, const btSolverConstraint& c) {
    return static_cast<btScalar>(static_cast<double>(delta) *
                                 (1.0 / static_cast<double>(c.m_jacDiagABInv)));
}

// The impulse change the row asks for before its limits: rhs - applied * cfm - (vA + vB) * jac.
inline btScalar Wanted(btScalar rhs, btScalar applied, const btSolverConstraint& c, __m128 sums) {
    btScalar delta = rhs - applied * c.m_cfm;
    delta -= _mm_cvtss_f32(sums) * c.m_jacDiagABInv;
    delta -= _mm_cvtss_f32(_mm_shuffle_ps(sums, sums, _MM_SHUFFLE(1, 1, 1, 1))) * c.m_jacDiagABInv;
    return delta;
}

// Above anything a sum can be, infinity included.
constexpr btScalar kNoUpperLimit = std::numeric_limits<btScalar>::infinity();

inline __m128 Blend(__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// Bullet's limits on a row's impulse, taken without jumps (whether a row lands below, inside or
// above its limits is beyond a branch predictor): the sum of the applied impulse and the change
// held between the limits goes into `applied`, and the change that makes it is returned.
inline btScalar Limit(btScalar& applied, btScalar delta, btScalar lower, btScalar upper) {
    const __m128 before = _mm_set_ss(applied);
    const __m128 change = _mm_set_ss(delta);
    const __m128 low = _mm_set_ss(lower);
    const __m128 high = _mm_set_ss(upper);
    const __m128 sum = _mm_add_ss(before, change);
    const __m128 below = _mm_cmplt_ss(sum, low);
    const __m128 above = _mm_andnot_ps(below, _mm_cmpgt_ss(sum, high));
    const __m128 limit = Blend(above, high, low);
    const __m128 held = _mm_or_ps(below, above);
    applied = _mm_cvtss_f32(Blend(held, limit, sum));
    return _mm_cvtss_f32(Blend(held, _mm_sub_ss(limit, before), change));
}

// Limit for limits that are in order (lower <= upper, or either not a number), in fewer steps:
// the sum is held by the upper limit and then by the lower one, and a change that leaves it
// inside stays as it is.
inline btScalar LimitInOrder(btScalar& applied, btScalar delta, btScalar lower, btScalar upper) {
    const __m128 before = _mm_set_ss(applied);
    const __m128 change = _mm_set_ss(delta);
    const __m128 low = _mm_set_ss(lower);
    const __m128 high = _mm_set_ss(upper);
    const __m128 sum = _mm_add_ss(before, change);
    // min and max give their second operand unless the first is strictly past it, as Bullet's
    // tests do; a sum that is not a number passes both.
    const __m128 held = _mm_max_ss(low, _mm_min_ss(high, sum));
    const __m128 past = _mm_or_ps(_mm_cmplt_ss(sum, low), _mm_cmplt_ss(high, sum));
    applied = _mm_cvtss_f32(held);
    return _mm_cvtss_f32(Blend(past, _mm_sub_ss(held, before), change));
}

// Bullet's lower limit on a contact's impulse (no upper one), as Limit.
inline btScalar LimitBelow(btScalar& applied, btScalar delta, btScalar lower) {
    const __m128 before = _mm_set_ss(applied);
    const __m128 change = _mm_set_ss(delta);
    const __m128 low = _mm_set_ss(lower);
    const __m128 sum = _mm_add_ss(before, change);
    const __m128 below = _mm_cmplt_ss(sum, low);
    applied = _mm_cvtss_f32(Blend(below, low, sum));
    return _mm_cvtss_f32(Blend(below, _mm_sub_ss(low, before), change));
}

inline __m128 VelocitySums(const btSolverBody& a, const btSolverBody& b,
                           const btSolverConstraint& c) {
    return RowVelocities(_mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity)),
                         _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity)),
                         _mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity)),
                         _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity)));
}

inline void ApplyVelocity(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c,
                          btScalar delta) {
    const __m128 impulse = _mm_set1_ps(delta);
    Apply(a, a.m_deltaLinearVelocity, a.m_deltaAngularVelocity, c.m_contactNormal1,
          c.m_angularComponentA, impulse);
    Apply(b, b.m_deltaLinearVelocity, b.m_deltaAngularVelocity, c.m_contactNormal2,
          c.m_angularComponentB, impulse);
}

// The angular sums of a turning row (its contact normals zero): lanes 0 and 1 hold
// (a.x * b.x + a.y * b.y) + a.z * b.z of each body's turn axis and angular velocity delta.
inline __m128 TurnSums(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    const __m128 p = _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity));
    const __m128 q = _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity));
    const __m128 low = _mm_unpacklo_ps(p, q);   // p.x q.x p.y q.y
    const __m128 high = _mm_unpackhi_ps(p, q);  // p.z q.z
    return _mm_add_ps(_mm_add_ps(low, _mm_movehl_ps(low, low)), high);
}

// spin += angular * (impulse * angularFactor); the fixed body takes nothing.
inline void ApplyTurn(btSolverBody& body, const btVector3& angular, __m128 impulse) {
    if (body.m_originalBody == nullptr) {
        return;
    }
    const __m128 turn = _mm_mul_ps(Load(angular), _mm_mul_ps(impulse, Load(body.m_angularFactor)));
    _mm_storeu_ps(body.m_deltaAngularVelocity.m_floats,
                  _mm_add_ps(Load(body.m_deltaAngularVelocity), _mm_and_ps(turn, XyzMask())));
}

}  // namespace rows

/// Solves a row whose impulse stays between `lower` and `upper` (friction, rolling and spinning
/// friction, whose limits follow their contact's impulse), changing the bodies' velocity deltas.
inline btScalar SolveBoundedRow(btSolverBody& a, btSolverBody& b, btSolverConstraint& c,
                                btScalar lower, btScalar upper) {
    btScalar applied = c.m_appliedImpulse;
    const btScalar delta = rows::Limit(
        applied, rows::Wanted(c.m_rhs, applied, c, rows::VelocitySums(a, b, c)), lower, upper);
    c.m_appliedImpulse = applied;
    rows::ApplyVelocity(a, b, c, delta);
    return rows::Residual(delta, c);
}

/// Solves a row whose impulse stays between its own lower and upper limit.
inline btScalar SolveBoundedRow(btSolverBody& a, btSolverBody& b, btSolverConstraint& c) {
    return SolveBoundedRow(a, b, c, c.m_lowerLimit, c.m_upperLimit);
}

/// Solves a rolling or spinning row: a turn about an axis, its contact normals zero, its impulse
/// between `lower` and `upper`. Bullet's linear terms of such a row add only zeros, to the sums and
/// to the velocity deltas; a delta starts at +0 and so never holds -0, which a zero added would
/// change. They are left out.
inline btScalar SolveTurnRow(btSolverBody& a, btSolverBody& b, btSolverConstraint& c,
                             btScalar lower, btScalar upper) {
    btScalar applied = c.m_appliedImpulse;
    const btScalar delta = rows::Limit(
        applied, rows::Wanted(c.m_rhs, applied, c, rows::TurnSums(a, b, c)), lower, upper);
    c.m_appliedImpulse = applied;
    const __m128 impulse = _mm_set1_ps(delta);
    rows::ApplyTurn(a, c.m_angularComponentA, impulse);
    rows::ApplyTurn(b, c.m_angularComponentB, impulse);
    return rows::Residual(delta, c);
}

/// Solves a contact row: its impulse only pushes, never pulls (lower limit only).
inline btScalar SolveContactRow(btSolverBody& a, btSolverBody& b, btSolverConstraint& c) {
    btScalar applied = c.m_appliedImpulse;
    const btScalar delta = rows::LimitBelow(
        applied, rows::Wanted(c.m_rhs, applied, c, rows::VelocitySums(a, b, c)), c.m_lowerLimit);
    c.m_appliedImpulse = applied;
    rows::ApplyVelocity(a, b, c, delta);
    return rows::Residual(delta, c);
}

/// Solves a contact row's penetration recovery (split impulse): the push and turn velocities
/// that move the bodies apart without adding to their velocity. A row with no penetration to
/// recover does nothing.
inline btScalar SolvePushRow(btSolverBody& a, btSolverBody& b, btSolverConstraint& c) {
    btScalar delta = 0;
    if (c.m_rhsPenetration != 0) {
        const __m128 sums = rows::RowVelocities(
            _mm_mul_ps(rows::Load(c.m_contactNormal1), rows::Load(a.m_pushVelocity)),
            _mm_mul_ps(rows::Load(c.m_relpos1CrossNormal), rows::Load(a.m_turnVelocity)),
            _mm_mul_ps(rows::Load(c.m_contactNormal2), rows::Load(b.m_pushVelocity)),
            _mm_mul_ps(rows::Load(c.m_relpos2CrossNormal), rows::Load(b.m_turnVelocity)));
        btScalar applied = c.m_appliedPushImpulse;
        delta = rows::LimitBelow(applied, rows::Wanted(c.m_rhsPenetration, applied, c, sums),
                                 c.m_lowerLimit);
        c.m_appliedPushImpulse = applied;
        const __m128 impulse = _mm_set1_ps(delta);
        rows::Apply(a, a.m_pushVelocity, a.m_turnVelocity, c.m_contactNormal1,
                    c.m_angularComponentA, impulse);
        rows::Apply(b, b.m_pushVelocity, b.m_turnVelocity, c.m_contactNormal2,
                    c.m_angularComponentB, impulse);
    }
    return rows::Residual(delta, c);
}

/// A solver body as the packed iterations keep it: its velocity changes (the linear and angular
/// velocity deltas, or for the split-impulse passes the push and turn velocities) and its inverse
/// mass, aligned. It serves bodies whose linear and angular factors are 0 or 1 in each lane: a
/// factor of 1 changes no product, and a factor of 0 meets a change that is already zero. The
/// fixed body takes the zero changes its rows carry instead of a test on every row; its velocity
/// changes stay +0. The fourth lanes are never read back. One a cache line, so that a body is
/// found by a shift of its index and read in one line.
struct alignas(64) PackedBody {
    __m128 linear;
    __m128 angular;
    __m128 invMass;
};

namespace packed {

inline __m128 Sums(const btSolverConstraint& c, const PackedBody& a, const PackedBody& b) {
    return rows::RowVelocities(_mm_mul_ps(rows::Load(c.m_contactNormal1), a.linear),
                               _mm_mul_ps(rows::Load(c.m_relpos1CrossNormal), a.angular),
                               _mm_mul_ps(rows::Load(c.m_contactNormal2), b.linear),
                               _mm_mul_ps(rows::Load(c.m_relpos2CrossNormal), b.angular));
}

// rows::Apply on both bodies. The changes are worked out before any is stored: a store through an
// SSE vector may alias the row, which would then be read again.
inline void Apply(const btSolverConstraint& c, PackedBody& a, PackedBody& b, btScalar delta) {
    const __m128 impulse = _mm_set1_ps(delta);
    const __m128 linearA =
        _mm_mul_ps(_mm_mul_ps(rows::Load(c.m_contactNormal1), a.invMass), impulse);
    const __m128 angularA = _mm_mul_ps(rows::Load(c.m_angularComponentA), impulse);
    const __m128 linearB =
        _mm_mul_ps(_mm_mul_ps(rows::Load(c.m_contactNormal2), b.invMass), impulse);
    const __m128 angularB = _mm_mul_ps(rows::Load(c.m_angularComponentB), impulse);
    a.linear = _mm_add_ps(a.linear, linearA);
    a.angular = _mm_add_ps(a.angular, angularA);
    b.linear = _mm_add_ps(b.linear, linearB);
    b.angular = _mm_add_ps(b.angular, angularB);
}

}  // namespace packed

/// SolveContactRow on packed bodies.
inline btScalar SolvePackedContact(PackedBody* bodies, btSolverConstraint& c) {
    PackedBody& a = bodies[c.m_solverBodyIdA];
    PackedBody& b = bodies[c.m_solverBodyIdB];
    btScalar applied = c.m_appliedImpulse;
    const btScalar delta = rows::LimitBelow(
        applied, rows::Wanted(c.m_rhs, applied, c, packed::Sums(c, a, b)), c.m_lowerLimit);
    c.m_appliedImpulse = applied;
    packed::Apply(c, a, b, delta);
    return rows::Residual(delta, c);
}

namespace packed {

// rows::Limit, or rows::LimitInOrder where the limits are known to be in order.
template <bool InOrder>
inline btScalar Limit(btScalar& applied, btScalar delta, btScalar lower, btScalar upper) {
    if constexpr (InOrder) {
        return rows::LimitInOrder(applied, delta, lower, upper);
    } else {
        return rows::Limit(applied, delta, lower, upper);
    }
}

}  // namespace packed

/// SolveBoundedRow on packed bodies, the impulse between `lower` and `upper`, which are in order
/// when InOrder (rows::LimitInOrder).
template <bool InOrder>
inline btScalar SolvePackedBounded(PackedBody* bodies, btSolverConstraint& c, btScalar lower,
                                   btScalar upper) {
    PackedBody& a = bodies[c.m_solverBodyIdA];
    PackedBody& b = bodies[c.m_solverBodyIdB];
    btScalar applied = c.m_appliedImpulse;
    const btScalar delta = packed::Limit<InOrder>(
        applied, rows::Wanted(c.m_rhs, applied, c, packed::Sums(c, a, b)), lower, upper);
    c.m_appliedImpulse = applied;
    packed::Apply(c, a, b, delta);
    return rows::Residual(delta, c);
}

/// SolveTurnRow on packed bodies, the impulse between `lower` and `upper` (as SolvePackedBounded).
template <bool InOrder>
inline btScalar SolvePackedTurn(PackedBody* bodies, btSolverConstraint& c, btScalar lower,
                                btScalar upper) {
    PackedBody& a = bodies[c.m_solverBodyIdA];
    PackedBody& b = bodies[c.m_solverBodyIdB];
    const __m128 p = _mm_mul_ps(rows::Load(c.m_relpos1CrossNormal), a.angular);
    const __m128 q = _mm_mul_ps(rows::Load(c.m_relpos2CrossNormal), b.angular);
    const __m128 low = _mm_unpacklo_ps(p, q);   // p.x q.x p.y q.y
    const __m128 high = _mm_unpackhi_ps(p, q);  // p.z q.z
    const __m128 sums = _mm_add_ps(_mm_add_ps(low, _mm_movehl_ps(low, low)), high);
    btScalar applied = c.m_appliedImpulse;
    const btScalar delta =
        packed::Limit<InOrder>(applied, rows::Wanted(c.m_rhs, applied, c, sums), lower, upper);
    c.m_appliedImpulse = applied;
    const __m128 impulse = _mm_set1_ps(delta);
    const __m128 angularA = _mm_mul_ps(rows::Load(c.m_angularComponentA), impulse);
    const __m128 angularB = _mm_mul_ps(rows::Load(c.m_angularComponentB), impulse);
    a.angular = _mm_add_ps(a.angular, angularA);
    b.angular = _mm_add_ps(b.angular, angularB);
    return rows::Residual(delta, c);
}

/// SolvePushRow on packed bodies holding push and turn velocities, for a row with a penetration
/// to recover.
inline btScalar SolvePackedPush(PackedBody* pushes, btSolverConstraint& c) {
    PackedBody& a = pushes[c.m_solverBodyIdA];
    PackedBody& b = pushes[c.m_solverBodyIdB];
    btScalar applied = c.m_appliedPushImpulse;
    const btScalar delta = rows::LimitBelow(
        applied, rows::Wanted(c.m_rhsPenetration, applied, c, packed::Sums(c, a, b)),
        c.m_lowerLimit);
    c.m_appliedPushImpulse = applied;
    packed::Apply(c, a, b, delta);
    return rows::Residual(delta, c);
}
}  // namespace engine
