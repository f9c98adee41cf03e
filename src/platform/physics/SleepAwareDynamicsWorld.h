#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <memory>
#include <vector>

#include "platform/physics/PhysicsSettings.h"

namespace engine {

/// Bullet's discrete world, except that the motion of sleeping bodies is not predicted each step,
/// and that spheres may go to the solver with one contact point per touch
/// (KeepFreshSphereContacts). Bullet predicts every body's next pose and damps its velocity,
/// asleep or not; for a board of resting beads that was a seventh of the step. Damping is left
/// out altogether: PhysicsWorld applies drag by its own rule and keeps Bullet's damping at zero.
class SleepAwareDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    SleepAwareDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                            btConstraintSolver* solver, btCollisionConfiguration* configuration,
                            const PhysicsSettings& settings);

    void solveConstraints(btContactSolverInfo& info) override;

    /// Removes `objects`, every one marked retired (BulletContext) and without broadphase pairs,
    /// taking their bodies off the list of moving bodies in one pass (Bullet looks for each one
    /// along the whole list).
    void RemoveRetiredObjects(const std::vector<std::unique_ptr<btCollisionObject>>& objects);

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;

private:
    bool freshSphereContacts_;
};

}  // namespace engine
