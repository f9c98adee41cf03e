#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <new>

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
/// at once: Bullet makes two calls through pointers and its full test for each of them. The walk
/// keeps the manifolds of the pairs it processed, so that the world reads this step's touches
/// from those alone: a pair of two sleepers neither starts nor stops touching.
class ShapePairDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    /// Sizes the list of live manifolds for `count` of them, so that it does not grow later.
    void ReserveManifolds(int count) {
        m_manifoldsPtr.reserve(count);
        walked_.reserve(count);
        madeOutside_.reserve(8);
    }

    /// The manifolds of the pairs the last collision pass processed, each that has contact points
    /// and maybe a few without, taken once: null when that
    /// pass was Bullet's own walk, when a manifold was released since (its slot may hold another
    /// pair), when one made outside the walk is still live (a predictive contact), or when the
    /// list was taken already.
    [[nodiscard]] const btManifoldArray* TakeWalkedManifolds() {
        const bool fresh = walkFresh_ && madeOutside_.size() == 0;
        walkFresh_ = false;
        return fresh ? &walked_ : nullptr;
    }

    /// The same list as TakeWalkedManifolds, left for it to take.
    [[nodiscard]] const btManifoldArray* WalkedManifolds() const {
        return walkFresh_ && madeOutside_.size() == 0 ? &walked_ : nullptr;
    }

    btPersistentManifold* getNewManifold(const btCollisionObject* body0,
                                         const btCollisionObject* body1) override;
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0,
                                        const btCollisionObjectWrapper* body1,
                                        btPersistentManifold* sharedManifold,
                                        ebtDispatcherQueryType queryType) override;
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    void releaseManifold(btPersistentManifold* manifold) override;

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

    btManifoldArray walked_;
    /// Live manifolds made outside a collision pass: queries' and predictive contacts'.
    btManifoldArray madeOutside_;
    bool walking_ = false;
    bool walkFresh_ = false;
};

}  // namespace engine
