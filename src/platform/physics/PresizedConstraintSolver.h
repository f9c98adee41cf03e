#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine {

/// Bullet's sequential-impulse solver with its per-step pools (solver bodies, contact, friction
/// and rolling-friction constraints and their orders) reserved up front. Bullet keeps these pools
/// at the largest step met so far, so that without this a long run grows them, copying each pool
/// as it goes, whenever a board holds more contacts than any before.
class PresizedConstraintSolver final : public btSequentialImpulseConstraintSolver {
public:
    /// Reserves for `bodies` bodies and `contacts` contact points at once.
    PresizedConstraintSolver(int bodies, int contacts);

    /// Contact points the pools hold without growing.
    [[nodiscard]] int ContactCapacity() const;
    /// Rolling and spinning friction constraints the pool holds without growing.
    [[nodiscard]] int RollingFrictionCapacity() const;
    /// Solver bodies the pool holds without growing.
    [[nodiscard]] int BodyCapacity() const;
};

}  // namespace engine
