#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine {

/// Bullet's dispatcher, except that a trigger meeting a convex shape gets a plain overlap test
/// (TriggerOverlapAlgorithm) instead of a contact generator: triggers need yes or no, not the
/// penetration depth Bullet would solve for every body resting inside one.
class TriggerDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0,
                                        const btCollisionObjectWrapper* body1,
                                        btPersistentManifold* sharedManifold,
                                        ebtDispatcherQueryType queryType) override;
};

}  // namespace engine
