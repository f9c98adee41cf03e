#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine {

/// Bullet's dispatcher, except for a few kinds of pair. A trigger meeting a convex shape gets a
/// plain overlap test (TriggerOverlapAlgorithm) instead of a contact generator: triggers need
/// yes or no, not the penetration depth Bullet would solve for every body resting inside one.
/// A solid sphere meeting a solid box gets an exact contact (SphereBoxAlgorithm) instead of
/// Bullet's general convex one; two boxes get Bullet's box detector with a cheaper way into the
/// manifold (BoxBoxAlgorithm); two solid spheres a contact that lasts from step to step
/// (SphereSphereAlgorithm). The manifolds of a sphere with a sphere or a box forget a point once
/// it parts or slides by Bullet's 0.02 units, not by a fiftieth of the smaller shape's size: for
/// a small bead that is a thousandth of a unit, less than a bead in a pile moves in a step, so
/// that such a pile never kept a contact and its warm-starting impulse. The pairs are walked
/// directly, as Bullet's default walk and near callback do, a pair of two sleepers passed over
/// at once: Bullet makes two calls through pointers and its full test for each of them.
class ShapePairDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    /// Sizes the list of live manifolds for `count` of them, so that it does not grow later.
    void ReserveManifolds(int count) { m_manifoldsPtr.reserve(count); }

    btPersistentManifold* getNewManifold(const btCollisionObject* body0,
                                         const btCollisionObject* body1) override;
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0,
                                        const btCollisionObjectWrapper* body1,
                                        btPersistentManifold* sharedManifold,
                                        ebtDispatcherQueryType queryType) override;
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
};

}  // namespace engine
