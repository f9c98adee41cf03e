/*
 * Bullet calls two of these overrides during each substep: motion prediction before collision
 * detection, and constraint solving after it, when the contact points exist. Removing retired
 * objects is a separate call that edits the same list of non-static bodies the prediction walks.
 */
#include "platform/physics/SleepAwareDynamicsWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/BulletContext.h"
#include "platform/physics/SphereContacts.h"

namespace engine {

SleepAwareDynamicsWorld::SleepAwareDynamicsWorld(btDispatcher* dispatcher,
                                                 btBroadphaseInterface* broadphase,
                                                 btConstraintSolver* solver,
                                                 btCollisionConfiguration* configuration,
                                                 const PhysicsSettings& settings)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      freshSphereContacts_(settings.freshSphereContacts) {}

void SleepAwareDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    if (freshSphereContacts_) {
        // Has to precede the base call, which hands the manifolds' points to the solver.
        KeepFreshSphereContacts(*getDispatcher());
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
}

void SleepAwareDynamicsWorld::RemoveRetiredObjects(
    const std::vector<std::unique_ptr<btCollisionObject>>& objects) {
    int kept = 0;
    // Compacts in place, keeping the order: of A, B, C with B retired, C moves to slot 1 and the
    // list shrinks to 2.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getUserIndex2() != kRetiredObject) {
            m_nonStaticRigidBodies[kept++] = body;
        }
    }
    m_nonStaticRigidBodies.resize(kept);
    // What Bullet's removeRigidBody does besides the list.
    for (const std::unique_ptr<btCollisionObject>& object : objects) {
        // Named with its class because the discrete world's override would send a rigid body to
        // removeRigidBody, which searches the list again. The caller still owns the objects.
        btCollisionWorld::removeCollisionObject(object.get());
    }
}

void SleepAwareDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // A skipped sleeper keeps the interpolation transform it already had.
        if (body->isActive() && !body->isStaticOrKinematicObject()) {
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
}

}  // namespace engine
