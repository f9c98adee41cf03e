#pragma once

#include <memory>

#include "platform/physics/PhysicsSettings.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btSequentialImpulseConstraintSolver;
class btSphereShape;
struct btOverlapFilterCallback;

namespace engine {

/// How PhysicsWorld marks its Bullet collision objects (in the user index 2): a rigid body, or
/// a collider that is a collision object of its own (static colliders and triggers). The user
/// index holds the slot, the user index 3 the owning body's slot or -1.
enum BulletObjectKind : int {
    kForeignObject = 0,
    kBodyObject = 1,
    kColliderObject = 2,
};

/// Bullet's world and the parts it is built from, set up from the settings: pools sized up
/// front, the pair filter (layers, triggers, one body's own colliders), solver tuning.
class BulletContext {
public:
    explicit BulletContext(const PhysicsSettings& settings);
    ~BulletContext();
    BulletContext(const BulletContext&) = delete;
    BulletContext& operator=(const BulletContext&) = delete;

    [[nodiscard]] btDiscreteDynamicsWorld& World() const { return *world_; }
    [[nodiscard]] btCollisionDispatcher& Dispatcher() const { return *dispatcher_; }
    [[nodiscard]] btBroadphaseInterface& Broadphase() const { return *broadphase_; }
    /// Shape of a body that has no solid collider.
    [[nodiscard]] btEmptyShape& EmptyShape() const { return *emptyShape_; }
    /// A sphere collision object kept out of the world, used by overlap queries.
    [[nodiscard]] btCollisionObject& QuerySphere() const { return *querySphere_; }
    [[nodiscard]] btSphereShape& QuerySphereShape() const { return *querySphereShape_; }

private:
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btEmptyShape> emptyShape_;
    std::unique_ptr<btSphereShape> querySphereShape_;
    std::unique_ptr<btCollisionObject> querySphere_;
};

}  // namespace engine
