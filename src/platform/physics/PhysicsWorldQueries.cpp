// PhysicsWorld: ray and overlap queries.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/PhysicsChecks.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletContext.h"
#include "platform/physics/bullet/BulletConvert.h"

namespace engine {

using namespace physics_checks;

namespace {

// Broadphase test shared by the queries: the proxy's filter group holds its colliders' layers.
bool QueryMayHit(const btBroadphaseProxy& proxy, std::uint32_t layerMask, bool hitTriggers) {
    // Raycast and OverlapSphere both call this from needsCollision, before any exact shape test,
    // so it sees the whole object and not a piece of it.
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    const int kind = object->getUserIndex2();
    // One matching layer is enough here. A body with colliders on layers 1 and 3 has group bits
    // 1010, so mask 0010 lets it through even if the piece later hit is on layer 3; that is why
    // both callbacks test the layer again for the collider itself.
    return (kind == kBodyObject || kind == kColliderObject) &&
           (static_cast<std::uint32_t>(proxy.m_collisionFilterGroup) & layerMask) != 0 &&
           (hitTriggers || object->hasContactResponse());
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) const {
    static constexpr const char* kOp = "PhysicsWorld::Raycast";
    CheckFinite(kOp, "origin", origin);
    CheckFinite(kOp, "direction", direction);
    CheckAtLeastZero(kOp, "maxDistance", maxDistance);
    // With a unit direction, distances along the ray are in world units whatever length the caller
    // passed.
    const Vec3 unit = direction.Normalized();
    // A ray without direction or length hits nothing, and returns before the world is touched.
    if (unit == Vec3{} || maxDistance == 0) {
        return std::nullopt;
    }

    struct Nearest final : btCollisionWorld::RayResultCallback {
        const PhysicsWorld& world;
        std::uint32_t mask;
        bool triggers;
        ColliderId hit;
        btVector3 normal{0, 0, 0};

        Nearest(const PhysicsWorld& w, std::uint32_t m, bool t) : world(w), mask(m), triggers(t) {}

        // Replaces Bullet's own group and mask test, so the callback's filter fields play no part.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return QueryMayHit(*proxy, mask, triggers);
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorld) override {
            // Bullet gives no shape info for a plain convex shape. The -1 then makes ColliderOf
            // fall back to the body's first piece where there are several.
            const int piece =
                result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            const ColliderId collider = world.ColliderOf(*result.m_collisionObject, piece);
            if (collider.IsNull() || ((1u << world.colliders_[collider.index].layer) & mask) == 0) {
                // Returning the unchanged fraction keeps the ray at its present length, so a
                // collider behind the refused one can still be found.
                return m_closestHitFraction;
            }
            // Bullet reports only hits nearer than m_closestHitFraction, so each accepted hit
            // replaces the last without a comparison.
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
            hit = collider;
            // A normal given in the object's own space is turned by its rotation, read through
            // m_collisionObject, which must therefore be set first.
            normal = inWorld ? result.m_hitNormalLocal
                             : m_collisionObject->getWorldTransform().getBasis() *
                                   result.m_hitNormalLocal;
            return result.m_hitFraction;
        }
    } nearest(*this, layerMask, hitTriggers);

    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * maxDistance);
    // Bullet picks candidates by their broadphase bounds, so these must be current before the test
    // or a moved object could be missed.
    RefreshStaleBounds();
    bullet_->World().rayTest(from, to, nearest);
    if (nearest.hit.IsNull()) {
        return std::nullopt;
    }
    const ColliderRecord& collider = colliders_[nearest.hit.index];
    RaycastHit hit;
    hit.collider = nearest.hit;
    hit.body = collider.body == kNoSlot ? BodyId{} : bodies_[collider.body].id;
    // The fraction runs from 0 at the origin to 1 at maxDistance: 0.25 of a ray of 20 gives a
    // distance of 5.
    hit.distance = nearest.m_closestHitFraction * maxDistance;
    hit.point = origin + unit * hit.distance;
    hit.normal = FromBullet(nearest.normal.normalized());
    hit.userData = collider.userData;
    return hit;
}

std::size_t PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<ColliderId>& hits,
                                        std::uint32_t layerMask, bool hitTriggers) const {
    static constexpr const char* kOp = "PhysicsWorld::OverlapSphere";
    CheckFinite(kOp, "center", center);
    CheckPositive(kOp, "radius", radius);
    hits.clear();

    // The sphere object belongs to the Bullet context and is set up anew by each call, so calls
    // must run one at a time.
    btCollisionObject& query = bullet_->QuerySphere();
    bullet_->QuerySphereShape().setUnscaledRadius(radius);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));

    struct Collector final : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld& world;
        const btCollisionObject& query;
        std::vector<ColliderId>& hits;
        std::uint32_t mask;
        bool triggers;

        Collector(const PhysicsWorld& w, const btCollisionObject& q, std::vector<ColliderId>& h,
                  std::uint32_t m, bool t)
            : world(w), query(q), hits(h), mask(m), triggers(t) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return QueryMayHit(*proxy, mask, triggers);
        }

        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                                 int index0, const btCollisionObjectWrapper* wrap1, int,
                                 int index1) override {
            // A point with a gap, say 0.01, is no overlap; exact touching, at 0, counts.
            if (point.getDistance() > 0) {
                return 0;
            }
            // Bullet may pass the sphere as either side, so the other object and its piece index
            // are taken from the opposite one.
            const bool queryFirst = wrap0->getCollisionObject() == &query;
            const btCollisionObject& other = *(queryFirst ? wrap1 : wrap0)->getCollisionObject();
            const ColliderId collider = world.ColliderOf(other, queryFirst ? index1 : index0);
            if (!collider.IsNull() &&
                ((1u << world.colliders_[collider.index].layer) & mask) != 0) {
                hits.push_back(collider);
            }
            return 0;
        }
    } collector(*this, query, hits, layerMask, hitTriggers);

    RefreshStaleBounds();
    bullet_->World().contactTest(&query, collector);
    // A collider is pushed once for each point, and unique removes only neighbouring repeats, so
    // sorting comes first: 7, 3, 7 becomes 3, 7, 7, then 3, 7, and 2 is returned. The result is in
    // id order, not by distance.
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    return hits.size();
}

}  // namespace engine
