#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <vector>

#include "platform/physics/bullet/SolverRows.h"

namespace engine {

/// Bullet's sequential-impulse solver, with its per-step pools (solver bodies, contact, friction
/// and rolling-friction constraints and their orders) reserved up front and, for steps with many
/// bodies, its iterations over contact rows done four lanes at a time on packed bodies with
/// inlined rows (SolverRows.h), giving Bullet's own numbers. The contact rows are Bullet's own
/// set-up; steps with few bodies take Bullet's own iterations, which are as fast there.
///
/// Bullet keeps the pools at the largest step met so far, so that without the reservation a long
/// run grows them, copying each pool as it goes, whenever a board holds more contacts than any
/// before. Its iterations, as Debian builds it, solve each row with scalar code through a
/// function pointer, and spend a third of the rolling-friction rows on spinning friction that is
/// zero for every pair whose colliders have none: those rows are dropped after the set-up (a row
/// held at zero changes nothing). Steps with joints, or with a random or interleaved row order,
/// take Bullet's own iterations.
class PresizedConstraintSolver : public btSequentialImpulseConstraintSolver {
public:
    /// Solver bodies from which a step takes the solver's own iterations. With fewer, Bullet's
    /// own are as fast or faster in wall time: copying the bodies in and out costs more than the
    /// packed rows save.
    static constexpr int kOwnIterationsFrom = 256;

    /// Reserves for `bodies` bodies and `contacts` contact points at once. With
    /// `bulletIterations`, every step takes Bullet's own rows and iterations
    /// (PhysicsSettings::bulletStages); otherwise steps with `ownIterationsFrom` solver bodies
    /// or more take the solver's own.
    PresizedConstraintSolver(int bodies, int contacts, bool bulletIterations = false,
                             int ownIterationsFrom = kOwnIterationsFrom);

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
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int bodyCount,
                                               btPersistentManifold** manifolds, int manifoldCount,
                                               btTypedConstraint** constraints, int constraintCount,
                                               const btContactSolverInfo& info,
                                               btIDebugDraw* debugDrawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int bodyCount,
                                  btPersistentManifold** manifolds, int manifoldCount,
                                  btTypedConstraint** constraints, int constraintCount,
                                  const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) override;

private:
    /// Removes the spinning rows with no spinning friction from rolling row `from` on.
    void DropIdleSpinningRows(int from);
    /// Whether this step's rows are contact, friction and rolling-friction rows alone, in
    /// Bullet's plain order, which the inlined iterations handle.
    [[nodiscard]] bool ContactsOnly(int constraintCount, const btContactSolverInfo& info) const;

    /// Copies this step's solver bodies into the packed ones; false (and nothing packed) when a
    /// body has a linear or angular factor other than 0 or 1.
    bool Pack();
    /// The split-impulse passes with the packed bodies.
    void PushApartPacked(const btContactSolverInfo& info);
    /// One iteration over this step's rows in Bullet's order, each solved by the given row
    /// solve; returns Bullet's residual.
    template <class Contact, class Bounded, class Turn>
    btScalar SolveRowsInOrder(Contact contact, Bounded bounded, Turn turn);
    /// One iteration over the rows with the packed bodies; returns Bullet's residual.
    btScalar SolvePackedIteration();
    /// SolvePackedIteration, with the friction rows' limits known to be in order when InOrder.
    template <bool InOrder>
    btScalar SolvePackedRows();
    /// Copies the packed bodies' velocity changes back.
    void Unpack();

    /// Whether every step takes Bullet's own rows and iterations.
    bool bulletIterations_ = false;
    int ownIterationsFrom_ = kOwnIterationsFrom;
    /// Whether no friction, rolling or spinning row of this step has a coefficient below zero.
    bool frictionInOrder_ = true;
    /// The contact rows with a penetration to recover this step, in solving order.
    btAlignedObjectArray<int> pushRows_;
    /// This step's solver bodies, packed, with their velocity deltas and with their push and turn
    /// velocities, in the pool's order.
    std::vector<PackedBody> packedVelocities_;
    std::vector<PackedBody> packedPushes_;
};

}  // namespace engine
