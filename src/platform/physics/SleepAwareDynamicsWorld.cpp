#include "platform/physics/SleepAwareDynamicsWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {

void SleepAwareDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive() && !body->isStaticOrKinematicObject()) {
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
}

}  // namespace engine
