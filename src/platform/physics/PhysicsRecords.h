#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/PhysicsIds.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/ShapeDesc.h"
#include "platform/physics/bullet/ColliderShape.h"

namespace engine {

/// Marks "no slot" in the records.
inline constexpr std::uint32_t kNoSlot = UINT32_MAX;

/// How a body or a static collider was moved by hand since the last step: from where, and by
/// what rigid move in world space. Things moved alike carry what rests among them along with
/// them, asleep or not (a turning board and its beads).
struct MoveNote {
    /// The world's move stamp when last moved; another value: not moved since the last step.
    std::uint64_t stamp = 0;
    /// The pose before the first move since the last step.
    btTransform from = btTransform::getIdentity();
    /// The whole move, from `from` to the pose now.
    btTransform delta = btTransform::getIdentity();
    /// Which of the world's distinct moves since the last step it is (PhysicsWorld::MoveGroup).
    std::uint32_t group = 0;
    /// For a body, while the step begins: a small move, and every solid neighbour looked at so
    /// far moved alike; and whether it has any.
    bool alike = true;
    bool touches = false;
};

/// What a PhysicsWorld keeps per body slot. Empty (no `body`) while the slot is free.
struct BodyRecord {
    BodyId id;
    std::unique_ptr<btRigidBody> body;
    /// The body's own compound of its solid colliders' pieces, when one collider does not do.
    std::unique_ptr<btCompoundShape> compound;
    /// Every collider attached to the body, solid and trigger, in creation order.
    std::vector<std::uint32_t> colliders;
    /// Collider slot of each child of `compound`.
    std::vector<std::uint32_t> pieceColliders;
    /// The one solid collider whose shape is the body's shape, or kNoSlot.
    std::uint32_t directCollider = kNoSlot;
    float mass = 1;
    /// Inertia per kilogram about the body's axes, from its solid colliders.
    btVector3 unitInertia{0.025f, 0.025f, 0.025f};
    float drag = 0;
    float angularDrag = 0;
    bool kinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;
    bool enabled = true;
    /// Continuous collision sized from the body's shape whenever the shape changes.
    bool continuousCollision = false;
    bool hasTarget = false;
    /// Awake when Bullet looked for contacts in the last step (it skips pairs of sleepers).
    bool awakeInStep = true;
    /// Where `MoveKinematic` asked the body to be at the end of the next step.
    btTransform target = btTransform::getIdentity();
    /// Pose at the start of the step, for moving kinematic bodies in substeps.
    btTransform stepStart = btTransform::getIdentity();
    /// Force and torque to apply during the next step.
    btVector3 force{0, 0, 0};
    btVector3 torque{0, 0, 0};
    bool pushed = false;
    /// In the world's list of bodies to prepare for the next step.
    bool queued = false;
    /// Velocity before the step resolved its contacts, for contact events.
    btVector3 contactVelocity{0, 0, 0};
    /// A move since the last step (see PhysicsWorld::NoteMove).
    MoveNote move;
    std::uint64_t userData = 0;
};

/// What a PhysicsWorld keeps per collider slot. Empty (no `shape`) while the slot is free.
struct ColliderRecord {
    ColliderId id;
    ShapeDesc desc;
    std::unique_ptr<ColliderShape> shape;
    /// The collider's own collision object: static colliders and triggers. A solid collider on
    /// a body is a piece of the body's shape instead.
    std::unique_ptr<btCollisionObject> object;
    std::uint32_t body = kNoSlot;
    /// Pose relative to the body, or the world pose when static.
    btTransform pose = btTransform::getIdentity();
    Vec3 scale{1, 1, 1};
    PhysicsMaterial material;
    std::uint64_t userData = 0;
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    /// True while `object` is in Bullet's world.
    bool inWorld = false;
    /// A move of a static solid collider since the last step (see PhysicsWorld::NoteMove).
    MoveNote move;
};

}  // namespace engine
