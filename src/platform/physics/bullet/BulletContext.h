#pragma once

#include <memory>
#include <vector>

#include "platform/physics/PhysicsSettings.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btSequentialImpulseConstraintSolver;
class btSphereShape;
struct btCollisionAlgorithmCreateFunc;
struct btOverlapFilterCallback;

namespace engine {

class SleepAwareDynamicsWorld;

/// How PhysicsWorld marks its Bullet collision objects (in the user index 2): a rigid body, or
/// a collider that is a collision object of its own (static colliders and triggers), or an object
/// destroyed and waiting to leave Bullet's world. The user index holds the slot, the user index 3
/// the owning body's slot or -1.
enum BulletObjectKind : int {
    kForeignObject = 0,
    kBodyObject = 1,
    kColliderObject = 2,
    kRetiredObject = 3,
};

/// Bullet's world and the parts it is built from, set up from the settings: pools sized up
/// front, the pair filter (layers, triggers, one body's own colliders), solver tuning.
class BulletContext {
public:
    explicit BulletContext(const PhysicsSettings& settings);
    ~BulletContext();
    BulletContext(const BulletContext&) = delete;
    BulletContext& operator=(const BulletContext&) = delete;

    [[nodiscard]] btDiscreteDynamicsWorld& World() const;
    /// The same world, with its own sleep rule.
    [[nodiscard]] SleepAwareDynamicsWorld& SleepAwareWorld() const;
    [[nodiscard]] btCollisionDispatcher& Dispatcher() const { return *dispatcher_; }
    [[nodiscard]] btBroadphaseInterface& Broadphase() const { return *broadphase_; }
    /// Shape of a body that has no solid collider.
    [[nodiscard]] btEmptyShape& EmptyShape() const { return *emptyShape_; }
    /// A sphere collision object kept out of the world, used by overlap queries.
    [[nodiscard]] btCollisionObject& QuerySphere() const { return *querySphere_; }
    [[nodiscard]] btSphereShape& QuerySphereShape() const { return *querySphereShape_; }

    /// Takes a destroyed object that is in the world: at once it meets nothing new and no query
    /// finds it; it leaves Bullet's world with every other retired object at the next
    /// RemoveRetired. Bullet alone would scan every broadphase pair twice for each object it
    /// removes, so that clearing a board cost the square of its beads.
    void Retire(std::unique_ptr<btCollisionObject> object);
    /// Removes the retired objects and their pairs, with one pass over the pairs. Called before
    /// anything that reads Bullet's pairs or contacts: the step, and the end of the world.
    void RemoveRetired();

private:
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    /// Bullet's sphere-box algorithm, registered for both orders of a pair.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<SleepAwareDynamicsWorld> world_;
    std::unique_ptr<btEmptyShape> emptyShape_;
    std::unique_ptr<btSphereShape> querySphereShape_;
    std::unique_ptr<btCollisionObject> querySphere_;
    std::vector<std::unique_ptr<btCollisionObject>> retired_;
};

}  // namespace engine
