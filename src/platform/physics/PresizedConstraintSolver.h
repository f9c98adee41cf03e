#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine {

/// Bullet's sequential-impulse solver, with its per-step pools (solver bodies, contact, friction
/// and rolling-friction constraints and their orders) reserved up front, and its iterations over
/// contact rows done with inlined SSE rows (SolverRows.h) that give Bullet's own numbers.
///
/// Bullet keeps the pools at the largest step met so far, so that without the reservation a long
/// run grows them, copying each pool as it goes, whenever a board holds more contacts than any
/// before. Its iterations, as Debian builds it, solve each row with scalar code through a
/// function pointer, and spend a third of the rolling-friction rows on spinning friction that is
/// zero for every pair whose colliders have none: those rows are dropped after set-up (a row held
/// at zero changes nothing). Steps with joints, or with a random or interleaved row order, take
/// Bullet's own iterations.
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

protected:
    void convertContacts(btPersistentManifold** manifolds, int manifoldCount,
                         const btContactSolverInfo& info) override;
    void solveGroupCacheFriendlySplitImpulseIterations(
        btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds,
        int manifoldCount, btTypedConstraint** constraints, int constraintCount,
        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int bodyCount,
                                  btPersistentManifold** manifolds, int manifoldCount,
                                  btTypedConstraint** constraints, int constraintCount,
                                  const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) override;

private:
    /// Whether this step's rows are contact, friction and rolling-friction rows alone, in
    /// Bullet's plain order, which the inlined iterations handle.
    [[nodiscard]] bool ContactsOnly(int constraintCount, const btContactSolverInfo& info) const;
};

}  // namespace engine
