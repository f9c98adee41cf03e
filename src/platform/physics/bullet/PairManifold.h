#pragma once

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine {

/// The contact manifold of one shape pair's collision algorithm: the one the dispatcher handed
/// over, or one of its own taken from the dispatcher and given back when the algorithm goes.
class PairManifold {
public:
    PairManifold(btDispatcher& dispatcher, btPersistentManifold* given,
                 const btCollisionObjectWrapper& body0, const btCollisionObjectWrapper& body1)
        : dispatcher_(dispatcher), manifold_(given) {
        if (manifold_ == nullptr) {
            manifold_ =
                dispatcher_.getNewManifold(body0.getCollisionObject(), body1.getCollisionObject());
            owned_ = true;
        }
    }
    ~PairManifold() {
        if (owned_)
            dispatcher_.releaseManifold(manifold_);
    }
    PairManifold(const PairManifold&) = delete;
    PairManifold& operator=(const PairManifold&) = delete;

    [[nodiscard]] btPersistentManifold* Get() const { return manifold_; }
    /// Whether the manifold is this algorithm's own (Bullet then expects it to refresh it).
    [[nodiscard]] bool Owned() const { return owned_; }
    /// Adds an owned manifold to `manifolds`, as Bullet's getAllContactManifolds asks.
    void AppendTo(btManifoldArray& manifolds) const {
        if (owned_)
            manifolds.push_back(manifold_);
    }

private:
    btDispatcher& dispatcher_;
    btPersistentManifold* manifold_;
    bool owned_ = false;
};

}  // namespace engine
