#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine {

/// Bullet's discrete world, except that the motion of sleeping bodies is not predicted each step.
/// Bullet predicts every body's next pose and damps its velocity, asleep or not; for a board of
/// resting beads that was a seventh of the step. Damping is left out altogether: PhysicsWorld
/// applies drag by its own rule and keeps Bullet's damping at zero.
class SleepAwareDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

}  // namespace engine
