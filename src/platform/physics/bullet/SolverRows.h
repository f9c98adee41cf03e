#pragma once

#include <BulletDynamics/ConstraintSolver/btSolverBody.h>
#include <BulletDynamics/ConstraintSolver/btSolverConstraint.h>

#include <limits>

#include "platform/physics/bullet/Lanes.h"

namespace engine {

// One row of the sequential-impulse solver, solved four lanes at a time (Lanes.h). Bullet as built
// by Debian has no SIMD path and solves each row through a function pointer with scalar code; these
// give the same numbers (every product and sum is taken in the same order, so each rounds the
// same), at under half the instructions. Each returns the row's residual as Bullet's do.

namespace rows {

using lanes::Lanes;
using lanes::Load;

// velocity += ((direction * invMass) * impulse) * linearFactor, spin += angular * (impulse *
// angularFactor), as btSolverBody::internalApplyImpulse does; the fixed body takes nothing.
inline void Apply(const btSolverBody& body, btVector3& velocity, btVector3& spin,
                  const btVector3& direction, const btVector3& angular, Lanes impulse) {
    if (body.m_originalBody == nullptr) {
        return;
    }
    using lanes::Mul;
    const Lanes linear =
        Mul(Mul(Mul(Load(direction), Load(body.m_invMass)), impulse), Load(body.m_linearFactor));
    const Lanes turn = Mul(Load(angular), Mul(impulse, Load(body.m_angularFactor)));
    lanes::Store(velocity, lanes::Add(Load(velocity), lanes::Xyz(linear)));
    lanes::Store(spin, lanes::Add(Load(spin), lanes::Xyz(turn)));
}

inline btScalar Residual(btScalar delta, const btSolverConstraint& c) {
    return static_cast<btScalar>(static_cast<double>(delta) *
                                 (1.0 / static_cast<double>(c.m_jacDiagABInv)));
}

// The impulse change the row asks for before its limits: rhs - applied * cfm - (vA + vB) * jac.
inline btScalar Wanted(btScalar rhs, btScalar applied, const btSolverConstraint& c, Lanes sums) {
    btScalar delta = rhs - applied * c.m_cfm;
    delta -= lanes::First(sums) * c.m_jacDiagABInv;
    delta -= lanes::Second(sums) * c.m_jacDiagABInv;
    return delta;
}

// Above anything a sum can be, infinity included.
constexpr btScalar kNoUpperLimit = std::numeric_limits<btScalar>::infinity();

using lanes::Limit;
using lanes::LimitBelow;
using lanes::LimitInOrder;

inline rows::Lanes VelocitySums(const btSolverBody& a, const btSolverBody& b,
                                const btSolverConstraint& c) {
    return lanes::PairSums(
        lanes::Mul(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity)),
        lanes::Mul(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity)),
        lanes::Mul(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity)),
        lanes::Mul(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity)));
}

inline void ApplyVelocity(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c,
                          btScalar delta) {
    const rows::Lanes impulse = lanes::Splat(delta);
    Apply(a, a.m_deltaLinearVelocity, a.m_deltaAngularVelocity, c.m_contactNormal1,
          c.m_angularComponentA, impulse);
    Apply(b, b.m_deltaLinearVelocity, b.m_deltaAngularVelocity, c.m_contactNormal2,
          c.m_angularComponentB, impulse);
}

// The angular sums of a turning row (its contact normals zero): lanes 0 and 1 hold
// (a.x * b.x + a.y * b.y) + a.z * b.z of each body's turn axis and angular velocity delta.
inline Lanes TurnSums(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    return lanes::TwoSums(lanes::Mul(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity)),
                          lanes::Mul(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity)));
}

// spin += angular * (impulse * angularFactor); the fixed body takes nothing.
inline void ApplyTurn(btSolverBody& body, const btVector3& angular, rows::Lanes impulse) {
    if (body.m_originalBody == nullptr) {
        return;
    }
    const Lanes turn = lanes::Mul(Load(angular), lanes::Mul(impulse, Load(body.m_angularFactor)));
    lanes::Store(body.m_deltaAngularVelocity,
                 lanes::Add(Load(body.m_deltaAngularVelocity), lanes::Xyz(turn)));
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
    const rows::Lanes impulse = lanes::Splat(delta);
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
        const rows::Lanes sums = lanes::PairSums(
            lanes::Mul(rows::Load(c.m_contactNormal1), rows::Load(a.m_pushVelocity)),
            lanes::Mul(rows::Load(c.m_relpos1CrossNormal), rows::Load(a.m_turnVelocity)),
            lanes::Mul(rows::Load(c.m_contactNormal2), rows::Load(b.m_pushVelocity)),
            lanes::Mul(rows::Load(c.m_relpos2CrossNormal), rows::Load(b.m_turnVelocity)));
        btScalar applied = c.m_appliedPushImpulse;
        delta = rows::LimitBelow(applied, rows::Wanted(c.m_rhsPenetration, applied, c, sums),
                                 c.m_lowerLimit);
        c.m_appliedPushImpulse = applied;
        const rows::Lanes impulse = lanes::Splat(delta);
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
    rows::Lanes linear;
    rows::Lanes angular;
    rows::Lanes invMass;
};

namespace packed {

inline rows::Lanes Sums(const btSolverConstraint& c, const PackedBody& a, const PackedBody& b) {
    return lanes::PairSums(lanes::Mul(rows::Load(c.m_contactNormal1), a.linear),
                           lanes::Mul(rows::Load(c.m_relpos1CrossNormal), a.angular),
                           lanes::Mul(rows::Load(c.m_contactNormal2), b.linear),
                           lanes::Mul(rows::Load(c.m_relpos2CrossNormal), b.angular));
}

// rows::Apply on both bodies. The changes are worked out before any is stored: a store through an
// store of lanes may alias the row, which would then be read again.
inline void Apply(const btSolverConstraint& c, PackedBody& a, PackedBody& b, btScalar delta) {
    const rows::Lanes impulse = lanes::Splat(delta);
    const rows::Lanes linearA =
        lanes::Mul(lanes::Mul(rows::Load(c.m_contactNormal1), a.invMass), impulse);
    const rows::Lanes angularA = lanes::Mul(rows::Load(c.m_angularComponentA), impulse);
    const rows::Lanes linearB =
        lanes::Mul(lanes::Mul(rows::Load(c.m_contactNormal2), b.invMass), impulse);
    const rows::Lanes angularB = lanes::Mul(rows::Load(c.m_angularComponentB), impulse);
    a.linear = lanes::Add(a.linear, linearA);
    a.angular = lanes::Add(a.angular, angularA);
    b.linear = lanes::Add(b.linear, linearB);
    b.angular = lanes::Add(b.angular, angularB);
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
    const rows::Lanes sums =
        lanes::TwoSums(lanes::Mul(rows::Load(c.m_relpos1CrossNormal), a.angular),
                       lanes::Mul(rows::Load(c.m_relpos2CrossNormal), b.angular));
    btScalar applied = c.m_appliedImpulse;
    const btScalar delta =
        packed::Limit<InOrder>(applied, rows::Wanted(c.m_rhs, applied, c, sums), lower, upper);
    c.m_appliedImpulse = applied;
    const rows::Lanes impulse = lanes::Splat(delta);
    const rows::Lanes angularA = lanes::Mul(rows::Load(c.m_angularComponentA), impulse);
    const rows::Lanes angularB = lanes::Mul(rows::Load(c.m_angularComponentB), impulse);
    a.angular = lanes::Add(a.angular, angularA);
    b.angular = lanes::Add(b.angular, angularB);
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
