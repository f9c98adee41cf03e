#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

namespace magbeads::bench {

/// Bullet's own sphere-box algorithm, registered on a plain-Bullet reference's dispatcher as a
/// user tuning Bullet would: without it Bullet meets a sphere and a box through its general
/// convex algorithm, several times slower. Lives as long as the dispatcher.
class SphereBoxRegistration {
public:
    explicit SphereBoxRegistration(btCollisionDispatcher& dispatcher) {
        boxSphere_.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                               &sphereBox_);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                               &boxSphere_);
    }
    SphereBoxRegistration(const SphereBoxRegistration&) = delete;
    SphereBoxRegistration& operator=(const SphereBoxRegistration&) = delete;

private:
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere_;
};

}  // namespace magbeads::bench
