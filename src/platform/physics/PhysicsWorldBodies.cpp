// PhysicsWorld: rigid bodies.

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <bit>

#include "platform/physics/PhysicsChecks.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletContext.h"
#include "platform/physics/bullet/BulletConvert.h"

namespace engine {

using namespace physics_checks;

namespace {

// Inertia per kilogram of a body without solid colliders: a ball 0.5 across.
const btVector3 kShapelessInertia(0.025f, 0.025f, 0.025f);

// The test is exact, with no tolerance. A pose that is off by rounding counts as not identity,
// which sends RebuildBodyShape down its compound path; that path handles any pose.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().isZero() && t.getRotation() == btQuaternion::getIdentity();
}

// Adds a piece's inertia about the body's origin (parallel axes; the piece's own turn ignored).
void AddPieceInertia(btVector3& inertia, const btCollisionShape& shape, const btTransform& pose,
                     float mass) {
    // Bullet gives the inertia about the piece's own centre, so the offset of that centre from the
    // body's origin still has to be added.
    btVector3 own;
    shape.calculateLocalInertia(mass, own);
    const btVector3& d = pose.getOrigin();
    const float d2 = d.length2();
    // Each axis gains mass times the squared distance from that axis. A 0.5 kg piece at (2, 0, 0)
    // has d2 = 4 and adds (0, 2, 2) to its own inertia: nothing about x, on which it lies.
    inertia += own + mass * btVector3(d2 - d.x() * d.x(), d2 - d.y() * d.y(), d2 - d.z() * d.z());
}

// Runs before CreateBody takes a slot, so a refused description leaves no half-made body behind.
void CheckBodyDesc(const BodyDesc& desc) {
    static constexpr const char* kOp = "PhysicsWorld::CreateBody";
    CheckedPose(kOp, desc.pose);
    CheckFinite(kOp, "velocity", desc.velocity);
    CheckFinite(kOp, "angular velocity", desc.angularVelocity);
    CheckPositive(kOp, "mass", desc.mass);
    CheckAtLeastZero(kOp, "drag", desc.drag);
    CheckAtLeastZero(kOp, "angular drag", desc.angularDrag);
    CheckAtLeastZero(kOp, "ccd motion threshold", desc.ccdMotionThreshold);
    CheckAtLeastZero(kOp, "ccd swept sphere radius", desc.ccdSweptSphereRadius);
}

}  // namespace

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    CheckBodyDesc(desc);
    // The slot may be a reused one or one past the end. Growing bodies_ can move every record, so
    // no BodyRecord reference may be held across this call; the Bullet bodies stay put, since each
    // record owns its own through a pointer.
    const IdAllocator::Slot slot = bodyIds_.Allocate();
    if (slot.index >= bodies_.size()) {
        bodies_.resize(slot.index + 1);
    }
    BodyRecord& record = bodies_[slot.index];
    // Starts from defaults, so nothing queued or attached for an earlier user of the slot carries
    // over.
    record = BodyRecord{};
    record.id = {slot.index, slot.generation};
    record.mass = desc.mass;
    record.drag = desc.drag;
    record.angularDrag = desc.angularDrag;
    record.kinematic = desc.isKinematic;
    record.useGravity = desc.useGravity;
    record.freezeRotation = desc.freezeRotation;
    record.enabled = desc.enabled;
    record.continuousCollision = desc.continuousCollision;
    record.userData = desc.userData;

    // No motion state is passed, so poses are read from and written to the Bullet body directly.
    // The shared empty shape stands in until RebuildBodyShape picks a real one.
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, &bullet_->EmptyShape(),
                                                  kShapelessInertia * desc.mass);
    // Drag is applied by the world itself, by the rule in BodyDesc.
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    info.m_linearSleepingThreshold = settings_.sleepLinearVelocity;
    info.m_angularSleepingThreshold = settings_.sleepAngularVelocity;
    record.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *record.body;
    // The user indices lead from a bare Bullet object back to its slot here and tell what kind of
    // object it is.
    body.setUserIndex(static_cast<int>(slot.index));
    body.setUserIndex2(kBodyObject);
    body.setUserIndex3(static_cast<int>(slot.index));
    // Must come before UpdateMassProperties flags a body kinematic. For a kinematic body Bullet
    // keeps the previous transform for interpolation and derives velocity from the gap, so the
    // first step would see a leap from the origin to the starting pose.
    body.setCenterOfMassTransform(ToBullet(CheckedPose("PhysicsWorld::CreateBody", desc.pose)));
    // These two values last as long as continuousCollision is off. When it is on, RebuildBodyShape
    // replaces them with values taken from the shape.
    body.setCcdMotionThreshold(desc.ccdMotionThreshold);
    body.setCcdSweptSphereRadius(desc.ccdSweptSphereRadius);
    body.setAngularFactor(desc.freezeRotation ? 0.0f : 1.0f);
    UpdateMassProperties(record);
    // A kinematic body must not fall asleep, and the description's velocities are ignored for it,
    // as SetVelocity would ignore them.
    if (record.kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setLinearVelocity(ToBullet(desc.velocity));
        body.setAngularVelocity(desc.freezeRotation ? btVector3(0, 0, 0)
                                                    : ToBullet(desc.angularVelocity));
    }
    // Without colliders the body enters with filter group and mask 0; RebuildBodyShape adds it
    // again with the layers of its solid colliders.
    if (record.enabled) {
        AddToWorld(record);
    }
    // Comes after AddToWorld because Bullet gives a body the world's gravity on adding it, which
    // would undo the setting of a body that uses none.
    ApplyBodyGravity(record);
    return record.id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRecord* record = Find(id);
    if (record == nullptr) {
        return;
    }
    // Disabled first, so that losing its colliders rebuilds its shape without adding it again.
    const bool inWorld = record->enabled;
    record->enabled = false;
    // DestroyColliderSlot takes the slot off this list, which is what ends the loop.
    while (!record->colliders.empty()) {
        DestroyColliderSlot(record->colliders.back());
    }
    // The list holds bare slot numbers, so an entry left here would pass to the next body created
    // in the slot.
    std::erase(pushedBodies_, id.index);
    // Ownership of a body that was in the simulation passes to the context. One that was disabled
    // is deleted by the record's reset below.
    if (inWorld) {
        bullet_->Retire(std::move(record->body));
    }
    *record = BodyRecord{};
    // Released last, once the record is blank, because the slot may be handed out again from here
    // on.
    bodyIds_.Release(id.index);
}

// Returns a copy that includes disabled colliders, so the caller may destroy colliders while
// walking it.
std::vector<ColliderId> PhysicsWorld::GetColliders(BodyId id) const {
    std::vector<ColliderId> result;
    if (const BodyRecord* record = Find(id)) {
        for (std::uint32_t slot : record->colliders) {
            result.push_back(colliders_[slot].id);
        }
    }
    return result;
}

// Chooses among three shapes: the empty one without enabled solid colliders, the collider's own
// shape for a lone single piece at the body's origin, and otherwise a compound with one child per
// leaf. Everything that depends on the shape is then worked out again.
void PhysicsWorld::RebuildBodyShape(BodyRecord& record) {
    btRigidBody& body = *record.body;
    // The proxy's layers, bounds and pairs belong to the old shape, so the body leaves the world
    // before anything changes and is added afresh at the end.
    if (record.enabled) {
        RemoveFromWorld(record);
    }
    record.directCollider = kNoSlot;
    record.pieceColliders.clear();
    std::uint32_t only = kNoSlot;
    int solids = 0;
    for (std::uint32_t slot : record.colliders) {
        const ColliderRecord& collider = colliders_[slot];
        if (!collider.trigger && collider.enabled) {
            only = slot;
            ++solids;
        }
    }
    btCollisionShape* shape = &bullet_->EmptyShape();
    btVector3 inertia = kShapelessInertia;
    // A Bullet body has no offset to its shape, so a lone collider can be used directly only at
    // the identity pose. This is also the one case where ApplyContinuousCollision finds a radius
    // to sweep.
    if (solids == 1 && colliders_[only].shape->IsSinglePiece() &&
        IsIdentity(colliders_[only].pose)) {
        record.directCollider = only;
        shape = &colliders_[only].shape->Root();
        // Worked out for 1 kg, so UpdateMassProperties can scale it to any mass without looking at
        // the shape again.
        shape->calculateLocalInertia(1.0f, inertia);
    } else if (solids > 0) {
        if (!record.compound) {
            record.compound = std::make_unique<btCompoundShape>();
        }
        btCompoundShape& compound = *record.compound;
        // The compound is kept between rebuilds and emptied from the back, where removing a child
        // moves no other.
        while (compound.getNumChildShapes() > 0) {
            compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        }
        // The total is needed before the second pass, which gives each leaf its share of one
        // kilogram.
        float volume = 0;
        for (std::uint32_t slot : record.colliders) {
            const ColliderRecord& collider = colliders_[slot];
            if (!collider.trigger && collider.enabled) {
                volume += collider.shape->Volume();
            }
        }
        inertia.setZero();
        for (std::uint32_t slot : record.colliders) {
            const ColliderRecord& collider = colliders_[slot];
            if (collider.trigger || !collider.enabled) {
                continue;
            }
            for (const ColliderShape::Leaf& leaf : collider.shape->Leaves()) {
                const btTransform pose = collider.pose * leaf.pose;
                compound.addChildShape(pose, leaf.shape);
                // Grows in step with the compound's children, so a child's index finds its
                // collider's slot here. A collider with three leaves appears three times.
                record.pieceColliders.push_back(slot);
                // Mass is spread by volume: leaves of 1 and 3 in a total of 4 get 0.25 and 0.75.
                // When the total is 0, the other branch avoids dividing by it, and two single-leaf
                // colliders get 0.5 each.
                const float share =
                    volume > 0 ? leaf.volume / volume : 1.0f / static_cast<float>(solids);
                AddPieceInertia(inertia, *leaf.shape, pose, share);
            }
        }
        // Adding children only ever widens the compound's bounds, so they are worked out anew to
        // shrink after pieces have gone.
        compound.recalculateLocalAabb();
        shape = &compound;
    }
    // The order matters: the calls below read unitInertia and directCollider, so both must already
    // describe the new shape.
    record.unitInertia = inertia;
    body.setCollisionShape(shape);
    ApplyContinuousCollision(record);
    UpdateMassProperties(record);
    ApplyBodyMaterial(record);
    // A disabled body gets its new shape but stays out; SetBodyEnabled adds it later with the
    // shape left here. An enabled one is woken, since it may have lost what held it up or now
    // overlap something.
    if (record.enabled) {
        AddToWorld(record);
        ApplyBodyGravity(record);
        body.activate(true);
    }
}

void PhysicsWorld::UpdateMassProperties(BodyRecord& record) {
    btRigidBody& body = *record.body;
    if (record.kinematic) {
        // Zero mass means zero inverse mass to Bullet, so contacts cannot push the body.
        // record.mass keeps the real value for when it turns dynamic again.
        body.setMassProps(0, btVector3(0, 0, 0));
        // Bullet marks a massless body static; a kinematic one must stay movable.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // The stored inertia is per kilogram: a unit inertia of 0.1 on an axis becomes 0.4 at 4
        // kg.
        body.setMassProps(record.mass, record.unitInertia * record.mass);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // The gyroscopic term is zero for a body that resists turning alike about every axis (a
    // ball, a cube): Bullet's implicit step would only add rounding, at a few percent of a step.
    const btVector3& i = record.unitInertia;
    // Compared exactly, so a body that is merely close to even keeps the gyroscopic term.
    const bool even = i.x() == i.y() && i.y() == i.z();
    body.setFlags(even ? body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                       : body.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // setMassProps changes only the local inertia; the world-space tensor the solver uses has to
    // follow.
    body.updateInertiaTensor();
}

// Bullet holds one surface per body, so all pieces of a compound share it. Disabled colliders are
// passed over, so disabling the first hands the role to the next, and with none left the default
// material applies.
void PhysicsWorld::ApplyBodyMaterial(BodyRecord& record) {
    PhysicsMaterial material;
    for (std::uint32_t slot : record.colliders) {
        const ColliderRecord& collider = colliders_[slot];
        if (!collider.trigger && collider.enabled) {
            material = collider.material;
            break;
        }
    }
    btRigidBody& body = *record.body;
    body.setFriction(material.friction);
    body.setRestitution(material.restitution);
    body.setRollingFriction(material.rollingFriction);
    body.setSpinningFriction(material.spinningFriction);
}

// Bullet keeps gravity as a force, acceleration times mass: (0, -10, 0) on 3 kg is stored as (0,
// -30, 0). The flag stops Bullet from putting the world's gravity back when the body is added or
// the world's value changes.
void PhysicsWorld::ApplyBodyGravity(BodyRecord& record) {
    btRigidBody& body = *record.body;
    if (record.useGravity && !record.kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBullet(settings_.gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::ApplyContinuousCollision(BodyRecord& record) {
    if (!record.continuousCollision) {
        return;
    }
    float inner = 0;
    // An inner radius of 0.5 gives a motion threshold of 0.375 and a swept sphere of 0.45. For a
    // compound or an empty shape directCollider is kNoSlot and the radius stays 0.
    if (record.directCollider != kNoSlot) {
        inner = colliders_[record.directCollider].shape->InnerRadius();
    }
    // Motion threshold and swept sphere are both 0 without a single convex shape: Bullet would
    // not sweep the body anyway.
    record.body->setCcdMotionThreshold(0.75f * inner);
    record.body->setCcdSweptSphereRadius(0.9f * inner);
}

bool PhysicsWorld::UsesContinuousCollision(BodyId id) const {
    const BodyRecord* record = Find(id);
    return record && record->continuousCollision;
}

void PhysicsWorld::SetContinuousCollision(BodyId id, bool enabled) {
    BodyRecord* record = Find(id);
    if (record == nullptr || record->continuousCollision == enabled) {
        return;
    }
    record->continuousCollision = enabled;
    if (enabled) {
        ApplyContinuousCollision(*record);
    } else {
        // Clears whatever was in force, including values that came from the BodyDesc.
        record->body->setCcdMotionThreshold(0);
        record->body->setCcdSweptSphereRadius(0);
    }
}

void PhysicsWorld::BodyFilter(const BodyRecord& record, std::uint32_t& group,
                              std::uint32_t& mask) const {
    // The proxy's filter group holds the layers of the body's solid colliders, its mask the
    // layers those meet (see BulletContext's pair filter).
    group = 0;
    mask = 0;
    // Solids on layers 1 and 3 give group 2 + 8 = 10. The mask is the union of both rows, so it
    // holds layer 5 even if only the piece on layer 3 meets it. Without solids both stay 0.
    for (std::uint32_t slot : record.colliders) {
        const ColliderRecord& collider = colliders_[slot];
        if (!collider.trigger && collider.enabled) {
            group |= 1u << collider.layer;
            mask |= layers_.Row(collider.layer);
        }
    }
}

void PhysicsWorld::AddToWorld(BodyRecord& record) {
    std::uint32_t group = 0;
    std::uint32_t mask = 0;
    BodyFilter(record, group, mask);
    // The casts keep all 32 bits as they are; layer 31 lands in the sign bit of Bullet's int.
    // Callers follow up with ApplyBodyGravity, since adding may change the body's gravity.
    bullet_->World().addRigidBody(record.body.get(), std::bit_cast<int>(group),
                                  std::bit_cast<int>(mask));
}

void PhysicsWorld::RemoveFromWorld(BodyRecord& record) {
    bullet_->World().removeRigidBody(record.body.get());
}

// Solid colliders move as part of the body's shape, but a trigger is a Bullet object of its own
// and has to be moved separately. Doing it at once lets queries before the next step find it in
// the right place.
void PhysicsWorld::SyncAttachedTriggers(const BodyRecord& record) {
    for (std::uint32_t slot : record.colliders) {
        ColliderRecord& collider = colliders_[slot];
        if (collider.trigger && collider.inWorld) {
            collider.object->setWorldTransform(WorldTransform(collider));
            MarkBoundsStale(collider);
        }
    }
}

// The body's origin is also its centre of mass, wherever its colliders sit, so Bullet's transform
// is the pose without any offset.
PhysicsPose PhysicsWorld::GetPose(BodyId id) const {
    const BodyRecord* record = Find(id);
    return record ? FromBullet(record->body->getWorldTransform()) : PhysicsPose{};
}

void PhysicsWorld::SetPose(BodyId id, const PhysicsPose& pose) {
    BodyRecord* record = Find(id);
    if (record == nullptr) {
        return;
    }
    btRigidBody& body = *record->body;
    // Copied before the move, because NoteMove needs the old pose to tell how far and in what way
    // the body went.
    const btTransform before = body.getWorldTransform();
    body.setCenterOfMassTransform(ToBullet(CheckedPose("PhysicsWorld::SetPose", pose)));
    // A teleport cancels a target set earlier by MoveKinematic. The slot may stay in
    // pushedBodies_, with queued still set to match.
    record->hasTarget = false;
    if (record->enabled) {
        MarkBoundsStale(*record);
    }
    if (record->enabled && !record->kinematic) {
        NoteMove(*record, before);  // woken, or carried with what it touches, as the step begins
    } else {
        // Reached by kinematic and disabled bodies. Bullet's activate does not override
        // DISABLE_DEACTIVATION, so a kinematic body keeps that state.
        body.activate(true);
    }
    SyncAttachedTriggers(*record);
}

void PhysicsWorld::MoveKinematic(BodyId id, const PhysicsPose& pose) {
    BodyRecord* record = Find(id);
    if (record == nullptr) {
        return;
    }
    if (!record->kinematic) {
        SetPose(id, pose);
        return;
    }
    // Only the target is stored; the body stays where it is until the step. A second call before
    // then replaces the first.
    record->target = ToBullet(CheckedPose("PhysicsWorld::MoveKinematic", pose));
    // AddForce and AddTorque share this flag and list, so a slot is listed once however many calls
    // are made.
    if (!record->queued) {
        record->queued = true;
        pushedBodies_.push_back(id.index);
    }
    record->hasTarget = true;
}

Vec3 PhysicsWorld::GetVelocity(BodyId id) const {
    const BodyRecord* record = Find(id);
    return record ? FromBullet(record->body->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::SetVelocity(BodyId id, Vec3 velocity) {
    // Checked ahead of the handle, so a NaN throws even when the body is gone.
    CheckFinite("PhysicsWorld::SetVelocity", "velocity", velocity);
    BodyRecord* record = Find(id);
    if (record == nullptr || record->kinematic) {
        return;
    }
    record->body->setLinearVelocity(ToBullet(velocity));
    record->body->activate(true);
}

Vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRecord* record = Find(id);
    return record ? FromBullet(record->body->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 velocity) {
    CheckFinite("PhysicsWorld::SetAngularVelocity", "angular velocity", velocity);
    BodyRecord* record = Find(id);
    if (record == nullptr || record->kinematic) {
        return;
    }
    // The angular factor scales impulses and torques but not a velocity set directly, so a frozen
    // body needs the zero here to stay still.
    record->body->setAngularVelocity(record->freezeRotation ? btVector3(0, 0, 0)
                                                            : ToBullet(velocity));
    record->body->activate(true);
}

void PhysicsWorld::AddForce(BodyId id, Vec3 force) {
    CheckFinite("PhysicsWorld::AddForce", "force", force);
    BodyRecord* record = Find(id);
    // A zero force returns early, so code that calls this every frame with nothing to add does not
    // keep the body awake.
    if (record == nullptr || record->kinematic || force == Vec3{}) {
        return;
    }
    if (!record->queued) {
        record->queued = true;
        pushedBodies_.push_back(id.index);
    }
    record->pushed = true;
    // Calls add up until the step: (1, 0, 0) and (2, 0, 0) act as (3, 0, 0).
    record->force += ToBullet(force);
    record->body->activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, Vec3 torque) {
    CheckFinite("PhysicsWorld::AddTorque", "torque", torque);
    BodyRecord* record = Find(id);
    if (record == nullptr || record->kinematic || torque == Vec3{}) {
        return;
    }
    if (!record->queued) {
        record->queued = true;
        pushedBodies_.push_back(id.index);
    }
    record->pushed = true;
    // Kept apart from the force but under the same pushed flag, so a body given both is still
    // listed once.
    record->torque += ToBullet(torque);
    record->body->activate(true);
}

void PhysicsWorld::AddImpulse(BodyId id, Vec3 impulse) {
    CheckFinite("PhysicsWorld::AddImpulse", "impulse", impulse);
    BodyRecord* record = Find(id);
    if (record == nullptr || record->kinematic) {
        return;
    }
    // Takes effect on the velocity now, not at the step: 6 newton seconds on 3 kg add 2 units per
    // second. Unlike AddForce, a zero impulse still wakes the body.
    record->body->applyCentralImpulse(ToBullet(impulse));
    record->body->activate(true);
}

float PhysicsWorld::GetMass(BodyId id) const {
    const BodyRecord* record = Find(id);
    // Masses are checked to be positive, so 0 here means a stale or empty handle.
    return record ? record->mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    CheckPositive("PhysicsWorld::SetMass", "mass", mass);
    BodyRecord* record = Find(id);
    if (record == nullptr) {
        return;
    }
    // On a kinematic body the new mass is just recorded, and Bullet's stays 0 until SetKinematic
    // makes it dynamic. No rebuild is needed, as the inertia is scaled from the per-kilogram
    // value.
    record->mass = mass;
    UpdateMassProperties(*record);
    // The gravity force depends on the mass, so it is set again.
    ApplyBodyGravity(*record);
}

float PhysicsWorld::GetDrag(BodyId id) const {
    const BodyRecord* record = Find(id);
    return record ? record->drag : 0.0f;
}

void PhysicsWorld::SetDrag(BodyId id, float drag) {
    CheckAtLeastZero("PhysicsWorld::SetDrag", "drag", drag);
    if (BodyRecord* record = Find(id)) {
        // Just recorded, since Bullet's own damping stays 0; a sleeping body is not woken.
        record->drag = drag;
    }
}

float PhysicsWorld::GetAngularDrag(BodyId id) const {
    const BodyRecord* record = Find(id);
    return record ? record->angularDrag : 0.0f;
}

void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
    CheckAtLeastZero("PhysicsWorld::SetAngularDrag", "angular drag", drag);
    if (BodyRecord* record = Find(id)) {
        record->angularDrag = drag;
    }
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    const BodyRecord* record = Find(id);
    return record && record->kinematic;
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    BodyRecord* record = Find(id);
    if (record == nullptr || record->kinematic == kinematic) {
        return;
    }
    btRigidBody& body = *record->body;
    // Out and back in: which pairs the broadphase keeps depends on whether the body moves.
    if (record->enabled) {
        RemoveFromWorld(*record);
    }
    record->kinematic = kinematic;
    // Forces and targets meant for the old mode are dropped. queued is left alone because the slot
    // may still be in pushedBodies_, and clearing it would let the slot be listed twice.
    record->hasTarget = false;
    record->force.setZero();
    record->torque.setZero();
    record->pushed = false;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    // Before AddToWorld, because Bullet sorts a body on adding by its flags: one still marked
    // static would be put to sleep and left out of the moving bodies.
    UpdateMassProperties(*record);
    if (kinematic) {
        // Bullet derives a kinematic body's velocity from the gap between this transform and the
        // current one, so making them equal starts it at rest.
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because the ordinary activation calls do not leave DISABLE_DEACTIVATION. Without
        // it the body could never sleep again.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    if (record->enabled) {
        AddToWorld(*record);
    }
    ApplyBodyGravity(*record);
}

bool PhysicsWorld::UsesGravity(BodyId id) const {
    const BodyRecord* record = Find(id);
    return record && record->useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRecord* record = Find(id);
    if (record == nullptr || record->useGravity == useGravity) {
        return;
    }
    record->useGravity = useGravity;
    // On a kinematic body the choice is remembered but gravity stays zero. The wake-up below
    // matters because a sleeping body would otherwise hang where it is.
    ApplyBodyGravity(*record);
    record->body->activate(true);
}

bool PhysicsWorld::IsRotationFrozen(BodyId id) const {
    const BodyRecord* record = Find(id);
    return record && record->freezeRotation;
}

void PhysicsWorld::SetFreezeRotation(BodyId id, bool frozen) {
    BodyRecord* record = Find(id);
    if (record == nullptr) {
        return;
    }
    record->freezeRotation = frozen;
    record->body->setAngularFactor(frozen ? 0.0f : 1.0f);
    // The zero factor only blocks new changes, so spin the body already has must be removed.
    // Unfreezing does not bring it back.
    if (frozen) {
        record->body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
    const BodyRecord* record = Find(id);
    return record && record->enabled;
}

void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
    BodyRecord* record = Find(id);
    if (record == nullptr || record->enabled == enabled) {
        return;
    }
    // The pairs of every collider, solid or trigger, are ended before the body leaves. The
    // colliders' own enabled flags are untouched, so enabling the body brings back the same set.
    if (!enabled) {
        for (std::uint32_t slot : record->colliders) {
            EndPairs(colliders_[slot].id);
        }
        RemoveFromWorld(*record);
    }
    record->enabled = enabled;
    if (enabled) {
        AddToWorld(*record);
        ApplyBodyGravity(*record);
        record->body->activate(true);
    }
    // Solid colliders came or went with the body's shape. Triggers have their own objects, so
    // their presence is settled here, after the enabled flag has its new value.
    for (std::uint32_t slot : record->colliders) {
        if (colliders_[slot].trigger) {
            UpdatePresence(colliders_[slot]);
        }
    }
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRecord* record = Find(id);
    // Only a body fully asleep counts; one that Bullet merely considers ready to sleep is still
    // awake.
    return record && record->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyId id) {
    if (BodyRecord* record = Find(id)) {
        // Also restarts the body's sleep timer, so it does not drop off again on time counted
        // before the call.
        record->body->activate(true);
    }
}

std::uint64_t PhysicsWorld::GetUserData(BodyId id) const {
    const BodyRecord* record = Find(id);
    // A stale handle and a stored 0 look the same to the caller; IsValid tells them apart.
    return record ? record->userData : 0;
}

void PhysicsWorld::SetUserData(BodyId id, std::uint64_t userData) {
    if (BodyRecord* record = Find(id)) {
        record->userData = userData;
    }
}

}  // namespace engine
