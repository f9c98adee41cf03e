#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsSettings.h"

namespace engine {

/// Bullet's discrete world with its own rule for sleep, and a few costs taken out.
///
/// Sleep: a body falls asleep once it has stayed, for PhysicsSettings::sleepTime, within
/// sleepSteps steps' travel at sleepLinearVelocity (and turned less than sleepSteps steps at
/// sleepAngularVelocity; a ball's turn does not count) of where it was when that time began.
/// Bullet judges by the speed at the end of each step instead; in a deep pile the solver leaves
/// each bead about one step of gravity in speed that it takes back the next step, so piles that
/// did not move never slept. Each body sleeps on its own rule, not
/// only with its whole island: a sleeping body next to awake ones is held still for their
/// contacts, like a static one, for as long as none of them moves; one that moves (left its own
/// window within the last few steps), or an awake kinematic body, wakes the sleepers it
/// reaches. A body woken, pushed, given a velocity or moved by hand starts its time again.
///
/// Costs: everything awake is solved together in one call instead of island by
/// island: each body sleeps by its own rule, so Bullet's islands (a union-find over every object
/// and pair, sorted, 6 to 9% of a step for a thousand beads) decide nothing here. The motion of
/// sleeping bodies is not predicted each step, and spheres may go to the
/// solver with one contact point per touch (KeepFreshSphereContact). Bullet predicts every
/// body's next pose and damps its velocity, asleep or not; for a board of resting beads that was
/// a seventh of the step. Damping is left out altogether: PhysicsWorld applies drag by its own
/// rule and keeps Bullet's damping at zero.
///
/// Contacts of a ball with a ball or a box start the solver from the whole of last step's
/// impulses, not Bullet's 85%: a deep pile then lost a seventh of its support each step, more
/// than a few iterations win back, and its lower layers sank into each other and never rested.
///
/// Bodies are PhysicsWorld's (their user index is their slot); other rigid bodies sleep by
/// Bullet's own rule.
class SleepAwareDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    SleepAwareDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                            btConstraintSolver* solver, btCollisionConfiguration* configuration,
                            const PhysicsSettings& settings);

    void solveConstraints(btContactSolverInfo& info) override;
    using btDiscreteDynamicsWorld::addRigidBody;
    void addRigidBody(btRigidBody* body, int group, int mask) override;

    /// Removes `objects`, every one marked retired (BulletContext) and without broadphase pairs,
    /// taking their bodies off the list of moving bodies in one pass (Bullet looks for each one
    /// along the whole list).
    void RemoveRetiredObjects(const std::vector<std::unique_ptr<btCollisionObject>>& objects);

    /// Moves the body's sleep window by `delta` (a move in world space): a body carried along
    /// with everything it rests on keeps the time it has been still.
    void CarryWindow(const btCollisionObject& body, const btTransform& delta);

    /// Whether the body in `slot` fell asleep at the end of a step since the last call: it
    /// moved in that step although it is asleep now.
    [[nodiscard]] bool TakeFellAsleep(int slot);

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    /// Bullet's, unless no body asks for continuous collision: Bullet then still works out
    /// every awake body's next pose, only to find that none is fast enough to sweep.
    void createPredictiveContacts(btScalar timeStep) override;
    void calculateSimulationIslands() override;
    void updateActivationState(btScalar timeStep) override;

private:
    /// Where a body's sleep window began, and how recently it last left it.
    struct SleepWindow {
        btTransform start = btTransform::getIdentity();
        /// Steps since the body last went beyond the window, up to kMovingSteps.
        std::uint8_t stepsSinceMoved = 0;
        /// False for a ball, whose turn about its centre changes nothing it touches.
        bool turnCounts = true;
        /// Fell asleep at the end of a step since TakeFellAsleep last asked.
        bool fellAsleep = false;
    };

    [[nodiscard]] SleepWindow* WindowOf(const btCollisionObject& object);
    [[nodiscard]] bool IsMoving(const btCollisionObject& object);
    [[nodiscard]] bool InsideWindow(const SleepWindow& window, const btTransform& pose) const;
    /// Solves every awake body with the manifolds that touch one, in a single solver call, the
    /// sleepers in those manifolds held still.
    void SolveAwake(btContactSolverInfo& info);
    /// Wakes the sleepers that a moving or kinematic neighbour reaches.
    void WakeSleepers();
    /// Gives a sleeper no mass for this step's solve, to be given back by ReleaseHeldSleepers.
    void Hold(btCollisionObject& sleeper);
    void ReleaseHeldSleepers();

    bool freshSphereContacts_;
    float sleepTime_;
    /// Squared distance a body may drift within its window, in squared world units.
    float sleepDistance2_;
    /// Least trace of the turn since the window began (1 + 2 cos of the angle allowed).
    float sleepTurnTrace_;
    /// By body slot.
    std::vector<SleepWindow> windows_;
    /// Sleepers given no mass for this step's solve, with their inverse mass.
    struct HeldSleeper {
        btRigidBody* body;
        btScalar inverseMass;
        btVector3 inverseInertia;
    };
    std::vector<HeldSleeper> held_;
    /// This step's awake bodies and the manifolds that touch them, for the solver.
    std::vector<btCollisionObject*> solverBodies_;
    std::vector<btPersistentManifold*> solverManifolds_;
    std::size_t sleepers_ = 0;
};

}  // namespace engine
