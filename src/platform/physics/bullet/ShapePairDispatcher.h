#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <new>

namespace engine {

/// Bullet's dispatcher, except for a few kinds of pair. A trigger meeting a convex shape gets a
/// plain overlap test (TriggerOverlapAlgorithm) instead of a contact generator: triggers need
/// yes or no, not the penetration depth Bullet would solve for every body resting inside one.
/// Two solid spheres get a contact that lasts from step to step (SphereSphereAlgorithm), where
/// Bullet's own starts afresh each step and so loses the warm-starting impulse a pile rests on.
/// The manifolds of a sphere with a sphere or a box forget a point once it parts or slides by
/// Bullet's 0.02 units, not by a fiftieth of the smaller shape's size: for a small bead that is a
/// thousandth of a unit, less than a bead in a pile moves in a step, so that such a pile never
/// kept a contact and its warm-starting impulse. A sphere meeting a box takes Bullet's
/// sphere-box algorithm, which BulletContext registers (Bullet's default configuration leaves
/// it out and meets them through its general convex one).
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

private:
    /// An algorithm of class A in the dispatcher's algorithm pool, sharing `manifold` if given.
    template <class A, class... Bodies>
    btCollisionAlgorithm* Make(btPersistentManifold* manifold, Bodies&&... bodies) {
        // The pool's slots are as large as the largest of Bullet's own algorithms, at least.
        static_assert(sizeof(A) <= sizeof(btConvexConvexAlgorithm));
        btCollisionAlgorithmConstructionInfo info(this, 0);
        info.m_manifold = manifold;
        return new (allocateCollisionAlgorithm(sizeof(A))) A(info, bodies...);
    }
};

}  // namespace engine
