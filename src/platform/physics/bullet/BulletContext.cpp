#include "platform/physics/bullet/BulletContext.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/LayerMatrix.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/PresizedConstraintSolver.h"
#include "platform/physics/bullet/ShapePairDispatcher.h"
#include "platform/physics/bullet/SleepAwareDynamicsWorld.h"

// The solver, the world subclass and the dispatcher read members of Bullet's classes that are not
// part of any promise between releases.
static_assert(BT_BULLET_VERSION == 324, "the physics adaptation is written for Bullet 3.24");

namespace engine {

namespace {

bool IsTrigger(const btCollisionObject& object) {
    return !object.hasContactResponse();
}
bool IsDynamic(const btCollisionObject& object) {
    return !object.isStaticOrKinematicObject();
}

// Decides which broadphase pairs Bullet looks at. The proxies' filter group and mask hold layer
// bits: the group has a bit per layer of the object's colliders, the mask the layers they meet.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
            (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
            return false;
        }
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const int ownerA = a->getUserIndex3();
        if (ownerA >= 0 && ownerA == b->getUserIndex3()) {
            return false;  // a body's colliders never meet each other
        }
        const bool triggerA = IsTrigger(*a);
        const bool triggerB = IsTrigger(*b);
        if (triggerA || triggerB) {
            return !(triggerA && triggerB);  // triggers meet solid colliders only
        }
        return IsDynamic(*a) || IsDynamic(*b);  // static and kinematic colliders never touch
    }
};

// Filters the pieces of compound bodies by their colliders' layers (the broadphase only sees a
// body's layers all together). Shapes carry the layer matrix and their collider's layer.
bool PiecesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* matrix = static_cast<const LayerMatrix*>(a->getUserPointer());
    if (matrix == nullptr || matrix != b->getUserPointer()) {
        return true;
    }
    return matrix->Collides(a->getUserIndex(), b->getUserIndex());
}

// After Bullet has turned an inner-edge contact's normal to the face normal, puts the point of a
// sphere back under its centre along that normal, with the matching depth. Left off the centre,
// the point would make the corrected normal twist the sphere, and it would still stumble.
void PutSphereContactUnderCentre(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0,
                                 const btCollisionObjectWrapper* wrap1) {
    const bool sphereIs0 = wrap0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* sphereWrap = sphereIs0 ? wrap0 : wrap1;
    const btCollisionObjectWrapper* triangleWrap = sphereIs0 ? wrap1 : wrap0;
    if (sphereWrap->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
        return;
    }
    const auto& triangle = static_cast<const btTriangleShape&>(*triangleWrap->getCollisionShape());
    const auto& sphere = static_cast<const btSphereShape&>(*sphereWrap->getCollisionShape());
    // The normal points from body B towards body A: here from the triangle to the sphere.
    const btVector3 up = sphereIs0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    const btVector3 centre = sphereWrap->getWorldTransform().getOrigin();
    const btVector3 corner = triangleWrap->getWorldTransform()(triangle.m_vertices1[0]);
    const btScalar depth = (centre - corner).dot(up) - sphere.getRadius();
    const btVector3 onSphere = centre - up * sphere.getRadius();
    const btVector3 onTriangle = onSphere - up * depth;
    point.m_distance1 = depth;
    point.m_positionWorldOnA = sphereIs0 ? onSphere : onTriangle;
    point.m_positionWorldOnB = sphereIs0 ? onTriangle : onSphere;
    point.m_localPointA = wrap0->getWorldTransform().invXform(point.m_positionWorldOnA);
    point.m_localPointB = wrap1->getWorldTransform().invXform(point.m_positionWorldOnB);
}

// Smooths contacts against the inner edges of triangle meshes, so that balls roll across the
// edges and corners between triangles of a flat floor without bumping.
bool AdjustMeshEdgeContact(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0,
                           int index0, const btCollisionObjectWrapper* wrap1, int part1,
                           int index1) {
    const btVector3 normal = point.m_normalWorldOnB;
    if (wrap1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1);
    } else if (wrap0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(point, wrap0, wrap1, part0, index0);
    } else {
        return false;
    }
    if ((point.m_normalWorldOnB - normal).length2() > 1e-8f) {
        PutSphereContactUnderCentre(point, wrap0, wrap1);
    }
    return false;
}

// Grows the pair cache's pair array and hash tables to hold `pairs` pairs, by adding stand-in
// pairs and removing them: Bullet sizes the tables only as pairs come, doubling them, and offers
// no other way. Done before the pair filter is set, which would look at the stand-ins' objects.
void GrowPairCache(btOverlappingPairCache& cache, int pairs) {
    int side = 1;
    while (side * side < pairs) {
        ++side;
    }
    std::vector<btBroadphaseProxy> proxies(static_cast<std::size_t>(2 * side));
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_uniqueId = static_cast<int>(i) + 1;
        proxies[i].m_collisionFilterGroup = 1;
        proxies[i].m_collisionFilterMask = 1;
    }
    const auto at = [&](int i) { return &proxies[static_cast<std::size_t>(i)]; };
    for (int a = 0; a < side; ++a) {
        for (int b = 0; b < side; ++b) {
            cache.addOverlappingPair(at(a), at(side + b));
        }
    }
    for (int a = 0; a < side; ++a) {
        for (int b = 0; b < side; ++b) {
            cache.removeOverlappingPair(at(a), at(side + b), nullptr);
        }
    }
}

// Rolling friction between two moving bodies is left out: it is a lever of a hundredth of a bead
// and holds a bead on a slope of about a degree, while two rolling rows a contact were half of
// the solver's rows on a pile of beads. Against the board, where it brings beads to rest, it
// stays.
btScalar CombinedRollingFriction(const btCollisionObject* a, const btCollisionObject* b) {
    if (IsDynamic(*a) && IsDynamic(*b)) {
        return 0;
    }
    return btManifoldResult::calculateCombinedRollingFriction(a, b);
}

void InstallGlobalCallbacks() {
    gCalculateCombinedRollingFrictionCallback = CombinedRollingFriction;
    // Bullet keeps these process-wide; every world installs the same functions.
    gCompoundChildShapePairCallback = PiecesMeet;
    gCompoundCompoundChildShapePairCallback = PiecesMeet;
    gContactAddedCallback = AdjustMeshEdgeContact;
}

}  // namespace

BulletContext::BulletContext(const PhysicsSettings& settings) {
    InstallGlobalCallbacks();
    gDeactivationTime = settings.sleepTime;

    btDefaultCollisionConstructionInfo info;
    // One manifold and one algorithm for each pair near enough to meet.
    info.m_defaultMaxPersistentManifoldPoolSize = settings.expectedPairs;
    info.m_defaultMaxCollisionAlgorithmPoolSize = settings.expectedPairs;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(info);
    // Capsules, cylinders and hulls meet other shapes through GJK, one point a step; a flat face
    // on a floor then rocks and sinks. Turning the shape a little finds the points of the face.
    configuration_->setConvexConvexMultipointIterations(3, 3);
    configuration_->setPlaneConvexMultipointIterations(3, 3);
    auto dispatcher = std::make_unique<ShapePairDispatcher>(configuration_.get());
    // A sphere and a box meet exactly, as Bullet's configuration would meet them only when
    // asked: it leaves them to its general convex algorithm.
    {
        sphereBox_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
        boxSphere_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
        boxSphere_->m_swapped = true;
        dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                sphereBox_.get());
        dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                                boxSphere_.get());
    }
    // The list of live manifolds holds the pairs expected without growing.
    dispatcher->ReserveManifolds(settings.expectedPairs);
    dispatcher_ = std::move(dispatcher);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    GrowPairCache(*broadphase_->getOverlappingPairCache(), settings.expectedPairs);
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<PresizedConstraintSolver>(
        settings.expectedBodies, settings.expectedPairs, settings.bulletStages.solverIterations);
    world_ = std::make_unique<SleepAwareDynamicsWorld>(
        dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get(), settings);
    // Only moving objects need their bounds refreshed; the world refreshes moved statics itself.
    world_->setForceUpdateAllAabbs(false);
    // Bodies and the colliders that are objects of their own.
    world_->getCollisionObjectArray().reserve(2 * settings.expectedBodies);
    // So do the lists of bodies the world fills each step.
    world_->getNonStaticRigidBodies().reserve(settings.expectedBodies);
    world_->getSimulationIslandManager()->getUnionFind().allocate(2 * settings.expectedBodies);
    world_->setGravity(ToBullet(settings.gravity));
    world_->getDispatchInfo().m_deterministicOverlappingPairs = settings.deterministicPairs;

    btContactSolverInfo& solver = world_->getSolverInfo();
    solver.m_numIterations = settings.solverIterations;
    solver.m_splitImpulse = 1;
    solver.m_splitImpulsePenetrationThreshold = -settings.splitImpulseDepth;
    if (settings.warmStarting) {
        solver.m_solverMode |= SOLVER_USE_WARMSTARTING;
    } else {
        solver.m_solverMode &= ~SOLVER_USE_WARMSTARTING;
    }

    emptyShape_ = std::make_unique<btEmptyShape>();
    querySphereShape_ = std::make_unique<btSphereShape>(1.0f);
    querySphere_ = std::make_unique<btCollisionObject>();
    querySphere_->setCollisionShape(querySphereShape_.get());
}

BulletContext::~BulletContext() {
    RemoveRetired();
}

btDiscreteDynamicsWorld& BulletContext::World() const {
    return *world_;
}

SleepAwareDynamicsWorld& BulletContext::SleepAwareWorld() const {
    return *world_;
}

void BulletContext::Retire(std::unique_ptr<btCollisionObject> object) {
    // Group and mask zero: the pair filter turns down every new pair. The kind keeps queries off.
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    object->setUserIndex2(kRetiredObject);
    // Its shape goes with its collider; nothing looks at a retired object's shape.
    object->setCollisionShape(emptyShape_.get());
    retired_.push_back(std::move(object));
}

void BulletContext::RemoveRetired() {
    if (retired_.empty()) {
        return;
    }
    struct TouchesRetired final : btOverlapCallback {
        bool processOverlap(btBroadphasePair& pair) override {
            return IsRetired(*pair.m_pProxy0) || IsRetired(*pair.m_pProxy1);
        }
        static bool IsRetired(const btBroadphaseProxy& proxy) {
            return static_cast<const btCollisionObject*>(proxy.m_clientObject)->getUserIndex2() ==
                   kRetiredObject;
        }
    } touchesRetired;
    btOverlappingPairCache& pairs = *broadphase_->getOverlappingPairCache();
    pairs.processAllOverlappingPairs(&touchesRetired, dispatcher_.get());
    // No pair is left to look for: while the objects go, the broadphase sees an empty pair cache
    // instead of scanning the real one for each of them.
    auto& broadphase = static_cast<btDbvtBroadphase&>(*broadphase_);
    btNullPairCache noPairs;
    broadphase.m_paircache = &noPairs;
    world_->RemoveRetiredObjects(retired_);
    broadphase.m_paircache = &pairs;
    retired_.clear();
}

}  // namespace engine
