// PhysicsWorld: colliders.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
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

// The layer number becomes a shift count (1u << layer) when a collider is filtered, so it has to
// stay within the 32 bits of a mask: layer 5 gives group 32, and layer 32 has no bit.
void CheckLayer(const char* operation, int layer) {
    if (!LayerMatrix::IsLayer(layer)) {
        Refuse(operation, "layer must be 0 to 31, got " + std::to_string(layer));
    }
}

// Negative components pass, so (-1, 1, 1) is accepted while (1, 0, 1) is refused. The finite check
// has to come with it: a NaN is not equal to zero and would slip through the comparison below.
void CheckScale(const char* operation, Vec3 scale) {
    CheckFinite(operation, "scale", scale);
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) {
        Refuse(operation, "scale has a zero component");
    }
}

void CheckMaterial(const char* operation, const PhysicsMaterial& material) {
    CheckAtLeastZero(operation, "friction", material.friction);
    CheckAtLeastZero(operation, "restitution", material.restitution);
    CheckAtLeastZero(operation, "rolling friction", material.rollingFriction);
    CheckAtLeastZero(operation, "spinning friction", material.spinningFriction);
}

void ApplyMaterial(btCollisionObject& object, const PhysicsMaterial& material) {
    object.setFriction(material.friction);
    object.setRestitution(material.restitution);
    object.setRollingFriction(material.rollingFriction);
    object.setSpinningFriction(material.spinningFriction);
}

}  // namespace

// The desc is checked and the shape built before a slot is allocated, so a refused desc leaves
// neither a used id nor a half-filled record. What follows depends on two choices: static
// colliders and triggers get a Bullet object of their own, while a solid collider on a body gets
// none and exists only through the body's shape. Other methods tell the two apart by whether
// record.object is set.
ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    static constexpr const char* kOp = "PhysicsWorld::CreateCollider";
    if (std::string problem = ShapeProblem(desc.shape); !problem.empty()) {
        Refuse(kOp, problem);
    }
    const PhysicsPose pose = CheckedPose(kOp, desc.pose);
    CheckScale(kOp, desc.scale);
    CheckLayer(kOp, desc.layer);
    CheckMaterial(kOp, desc.material);
    // A null body id asks for a static collider. An id that is set but no longer live is refused
    // here, so it never turns into a static collider by accident.
    if (!desc.body.IsNull() && Find(desc.body) == nullptr) {
        Refuse(kOp, "the collider's body is not a live body of this world");
    }
    if (!desc.body.IsNull() && desc.shape.type == ShapeType::TriangleMesh) {
        Refuse(kOp, "a triangle mesh collider must be static (use a convex hull on a body)");
    }
    auto shape = std::make_unique<ColliderShape>(desc.shape, desc.scale, settings_.margin);

    const IdAllocator::Slot slot = colliderIds_.Allocate();
    // Growing may move the records, so a ColliderRecord reference or pointer must not be kept
    // across a call that creates a collider. The reference below is taken after the resize for
    // that reason.
    if (slot.index >= colliders_.size()) {
        colliders_.resize(slot.index + 1);
    }
    ColliderRecord& record = colliders_[slot.index];
    record = ColliderRecord{};
    record.id = {slot.index, slot.generation};
    record.desc = desc.shape;
    record.shape = std::move(shape);
    // The tag carries the layer and the slot, so it has to be set again whenever either the shape
    // or the layer changes, as ReplaceShape and SetColliderLayer do.
    record.shape->Tag(&layers_, desc.layer, static_cast<int>(slot.index));
    // kNoSlot marks a static collider from here on, and decides how record.pose is read: in world
    // space without a body, relative to the body with one.
    record.body = desc.body.IsNull() ? kNoSlot : desc.body.index;
    record.pose = ToBullet(pose);
    record.scale = desc.scale;
    record.material = desc.material;
    record.userData = desc.userData;
    record.layer = desc.layer;
    record.trigger = desc.isTrigger;
    record.enabled = desc.enabled;

    if (record.trigger || record.body == kNoSlot) {
        MakeColliderObject(record);
    }
    if (record.body == kNoSlot) {
        UpdatePresence(record);
        return record.id;
    }
    BodyRecord& body = bodies_[record.body];
    // Listed on the body before the rebuild below, just as DestroyColliderSlot strikes it off
    // before its own rebuild: the body's list must be right when its shape is put together.
    body.colliders.push_back(slot.index);
    if (record.trigger) {
        attachedTriggers_.push_back(slot.index);
        UpdatePresence(record);
    } else {
        RebuildBodyShape(body);
    }
    return record.id;
}

// Reads the id, body, shape, pose, trigger flag and material from the record, so these must be
// filled in first. The object is only made here; UpdatePresence decides whether it enters the
// world. It holds a bare pointer into record.shape, which must not be freed while Bullet may still
// use the object.
void PhysicsWorld::MakeColliderObject(ColliderRecord& record) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&record.shape->Root());
    // The way back from a Bullet object to its record: the first index is the slot, the second
    // says which array the slot belongs to, the third is the body's slot or -1. WakeTouched and
    // MovedAlike rely on the first two.
    object->setUserIndex(static_cast<int>(record.id.index));
    object->setUserIndex2(kColliderObject);
    object->setUserIndex3(record.body == kNoSlot ? -1 : static_cast<int>(record.body));
    int flags = object->getCollisionFlags();
    if (record.trigger && record.body != kNoSlot) {
        // Moves with its body, so always awake; never pushes nor wakes what it meets.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else if (record.trigger) {
        // Asleep but for the step after it is placed (see wokenTriggers_).
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT;
        object->forceActivationState(ISLAND_SLEEPING);
    } else {
        // Asleep like Bullet's own static bodies, so resting bodies cost nothing against it.
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (record.shape->IsMesh()) {
            // Bullet calls its contact-added callback only for contacts in which one of the
            // objects carries this flag.
            flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        }
        object->forceActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionFlags(flags);
    ApplyMaterial(*object, record.material);
    object->setWorldTransform(WorldTransform(record));
    record.object = std::move(object);
}

// A solid collider on a body has no object, so the answer for it is false whatever its flags say.
// A trigger on a body needs both its own flag and the body's to be on.
bool PhysicsWorld::BelongsInWorld(const ColliderRecord& record) const {
    return record.object && record.enabled &&
           (record.body == kNoSlot || bodies_[record.body].enabled);
}

// Compares what should be with what is, so calling it again without a change does nothing. Call it
// after changing anything BelongsInWorld reads.
void PhysicsWorld::UpdatePresence(ColliderRecord& record) {
    const bool belongs = BelongsInWorld(record);
    if (belongs && !record.inWorld) {
        AddToWorld(record);
    } else if (!belongs && record.inWorld) {
        RemoveFromWorld(record);
    }
}

void PhysicsWorld::AddToWorld(ColliderRecord& record) {
    // Placed anew, since the body of an attached trigger may have moved while the trigger was out
    // of the world.
    record.object->setWorldTransform(WorldTransform(record));
    // Bullet takes its filter bits as int. Layer 3 gives group 8; layer 31 sets the sign bit, and
    // bit_cast keeps the pattern as it is.
    bullet_->World().addCollisionObject(record.object.get(), std::bit_cast<int>(1u << record.layer),
                                        std::bit_cast<int>(layers_.Row(record.layer)));
    record.inWorld = true;
    if (!record.trigger) {
        WakeBodiesTouching(*record.object);
    } else if (record.body == kNoSlot) {
        WakeStaticTrigger(record);
    }
}

// The object stays with the record, so AddToWorld can put it back later. Bodies are woken because
// one asleep on this collider would otherwise hang where it lay once its support is gone.
void PhysicsWorld::RemoveFromWorld(ColliderRecord& record) {
    if (!record.trigger) {
        WakeBodiesTouching(*record.object);
    }
    bullet_->World().removeCollisionObject(record.object.get());
    record.inWorld = false;
}

// For a collider on a body the pose is applied first and the body's transform after it: with an
// unturned body at (10, 0, 0) and a pose at (1, 0, 0) the result is (11, 0, 0).
btTransform PhysicsWorld::WorldTransform(const ColliderRecord& record) const {
    if (record.body == kNoSlot) {
        return record.pose;
    }
    return bodies_[record.body].body->getWorldTransform() * record.pose;
}

// Bounds are worked out from the object's present shape and transform, not from what the
// broadphase holds. A caller that moves or reshapes the object therefore calls once before and
// once after to reach both the old and the new neighbours. The test goes by bounds alone, so a
// body that is near without touching may wake too. A static solid object finding itself is left
// alone by WakeTouched.
void PhysicsWorld::WakeBodiesTouching(const btCollisionObject& object) {
    // Dynamic bodies wake as usual; static triggers wake for a step, since Bullet would never
    // look at a pair of two sleeping statics.
    struct Waker final : btBroadphaseAabbCallback {
        PhysicsWorld& world;
        explicit Waker(PhysicsWorld& w) : world(w) {}
        bool process(const btBroadphaseProxy* proxy) override {
            world.WakeTouched(*static_cast<btCollisionObject*>(proxy->m_clientObject), nullptr);
            return true;
        }
    } waker(*this);
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    bullet_->Broadphase().aabbTest(low, high, waker);
}

// With a null `unlessAlike` every dynamic body passed in wakes. With a move, a body that made the
// same move since the last step is left as it is: if a board and its bead both have move group 0,
// the bead sleeps on; a bead in group 1, or one not moved at all, wakes.
void PhysicsWorld::WakeTouched(btCollisionObject& other, const MoveNote* unlessAlike) {
    // Checked before anything else, because the user index of a retired object no longer leads to
    // its record.
    if (other.getUserIndex2() == kRetiredObject) {
        return;
    }
    if (auto* body = btRigidBody::upcast(&other); body && !body->isStaticOrKinematicObject()) {
        if (unlessAlike == nullptr || !MovedAlike(other, unlessAlike->group)) {
            body->activate(true);
        }
    } else if (other.getUserIndex2() == kColliderObject && !other.hasContactResponse()) {
        ColliderRecord& trigger = colliders_[static_cast<std::size_t>(other.getUserIndex())];
        // Triggers on a body never sleep, so only static ones need waking.
        if (trigger.body == kNoSlot) {
            WakeStaticTrigger(trigger);
        }
    }
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    if (Find(id) != nullptr) {
        DestroyColliderSlot(id.index);
    }
}

// Takes a bare slot, so the caller must know it is live. The order matters: pairs end while the
// record still has its id, neighbours wake while the object still has its bounds, and the slot is
// released last, when nothing of the old collider is left in it.
void PhysicsWorld::DestroyColliderSlot(std::uint32_t slot) {
    ColliderRecord& record = colliders_[slot];
    EndPairs(record.id);
    if (record.inWorld) {
        if (!record.trigger) {
            WakeBodiesTouching(*record.object);
        }
        // Ownership passes on here, which leaves record.object null, so clearing the record below
        // does not free the object.
        bullet_->Retire(std::move(record.object));
        record.inWorld = false;
    }
    // The body's compound may hold this shape's pieces until the body is rebuilt without them.
    std::unique_ptr<ColliderShape> shape = std::move(record.shape);
    if (record.body != kNoSlot) {
        BodyRecord& body = bodies_[record.body];
        std::erase(body.colliders, slot);
        if (record.trigger) {
            std::erase(attachedTriggers_, slot);
        } else {
            RebuildBodyShape(body);
        }
    }
    record = ColliderRecord{};
    shape.reset();
    colliderIds_.Release(slot);
}

BodyId PhysicsWorld::GetBody(ColliderId id) const {
    const ColliderRecord* record = Find(id);
    return record && record->body != kNoSlot ? bodies_[record->body].id : BodyId{};
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderRecord* record = Find(id);
    return record && record->trigger;
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
    const ColliderRecord* record = Find(id);
    return record && record->enabled;
}

// A collider with an object enters or leaves the world through UpdatePresence; one without is part
// of a body, whose shape is rebuilt instead.
void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    ColliderRecord* record = Find(id);
    if (record == nullptr || record->enabled == enabled) {
        return;
    }
    if (!enabled) {
        EndPairs(id);
    }
    record->enabled = enabled;
    if (record->object) {
        UpdatePresence(*record);
    } else {
        RebuildBodyShape(bodies_[record->body]);
    }
}

PhysicsPose PhysicsWorld::GetColliderPose(ColliderId id) const {
    const ColliderRecord* record = Find(id);
    return record ? FromBullet(record->pose) : PhysicsPose{};
}

// The pose is checked before the id is looked up, so a bad pose is refused even for a dead
// collider.
void PhysicsWorld::SetColliderPose(ColliderId id, const PhysicsPose& pose) {
    const PhysicsPose checked = CheckedPose("PhysicsWorld::SetColliderPose", pose);
    ColliderRecord* record = Find(id);
    if (record == nullptr) {
        return;
    }
    record->pose = ToBullet(checked);
    if (!record->object) {
        RebuildBodyShape(bodies_[record->body]);
        return;
    }
    if (!record->inWorld) {
        // Nothing to wake or bound while out of the world; AddToWorld sees to both when it
        // returns.
        record->object->setWorldTransform(WorldTransform(*record));
        return;
    }
    if (record->trigger) {
        // Awake for the next step (a static one is woken for it), which bounds it anew.
        record->object->setWorldTransform(WorldTransform(*record));
        MarkBoundsStale(*record);
        if (record->body == kNoSlot) {
            WakeStaticTrigger(*record);
        }
        return;
    }
    // What it leaves and what it reaches wake: at once when it jumps, else as the step begins,
    // unless moved alike (a turning board's beads; see SettleMoves).
    const bool jump = !NoteMove(*record);
    // NoteMove has to run before the transform is set below, since it takes the old pose from the
    // object and the new one from record->pose. The distance counts from the first pose since the
    // last step, not from the last call: three moves of 0.03 make 0.09 and stay within the reach
    // of 0.1, a fourth makes 0.12 and is a jump.
    if (jump) {
        WakeBodiesTouching(*record->object);
    }
    record->object->setWorldTransform(WorldTransform(*record));
    // Must follow the new transform. SettleMoves goes through the broadphase's pairs and counts on
    // moved colliders being bounded already.
    bullet_->World().updateSingleAabb(record->object.get());
    if (jump) {
        WakeBodiesTouching(*record->object);
    }
}

PhysicsPose PhysicsWorld::GetColliderWorldPose(ColliderId id) const {
    const ColliderRecord* record = Find(id);
    return record ? FromBullet(WorldTransform(*record)) : PhysicsPose{};
}

Vec3 PhysicsWorld::GetColliderScale(ColliderId id) const {
    const ColliderRecord* record = Find(id);
    return record ? record->scale : Vec3{};
}

void PhysicsWorld::SetColliderScale(ColliderId id, Vec3 scale) {
    CheckScale("PhysicsWorld::SetColliderScale", scale);
    ColliderRecord* record = Find(id);
    if (record == nullptr || record->scale == scale) {
        return;
    }
    record->scale = scale;
    ReplaceShape(*record);
}

// Builds from record.desc and the present record.scale, so a new scale must be stored before the
// call. Scales do not pile up: 2 and then 3 gives 3 times the described shape, not 6.
void PhysicsWorld::ReplaceShape(ColliderRecord& record) {
    auto fresh = std::make_unique<ColliderShape>(record.desc, record.scale, settings_.margin);
    fresh->Tag(&layers_, record.layer, static_cast<int>(record.id.index));
    // The old shape stays alive until nothing in Bullet refers to it.
    std::unique_ptr<ColliderShape> old = std::move(record.shape);
    record.shape = std::move(fresh);
    if (!record.object) {
        RebuildBodyShape(bodies_[record.body]);
        return;
    }
    // Remembered because RemoveFromWorld clears the flag.
    const bool inWorld = record.inWorld;
    if (inWorld) {
        // Taken out while the object still has its old shape, so what touched the old bounds
        // wakes; adding it back below wakes what meets the new ones.
        RemoveFromWorld(record);
    }
    record.object->setCollisionShape(&record.shape->Root());
    if (inWorld) {
        AddToWorld(record);
    }
}

int PhysicsWorld::GetColliderLayer(ColliderId id) const {
    const ColliderRecord* record = Find(id);
    return record ? record->layer : 0;
}

// The change reaches Bullet in one of three ways: by rebuilding the body's compound, by
// refiltering the body itself when this is its only solid collider, or by refiltering the
// collider's own object.
void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
    CheckLayer("PhysicsWorld::SetColliderLayer", layer);
    ColliderRecord* record = Find(id);
    if (record == nullptr || record->layer == layer) {
        return;
    }
    record->layer = layer;
    record->shape->Tag(&layers_, layer, static_cast<int>(id.index));
    if (!record->object) {
        BodyRecord& body = bodies_[record->body];
        if (body.directCollider != id.index) {
            // Pieces of a compound: rebuilt, so that Bullet judges each piece again.
            RebuildBodyShape(body);
        } else if (body.enabled) {
            // The body's one solid collider: the body keeps its place in the world.
            std::uint32_t group = 0;
            std::uint32_t mask = 0;
            BodyFilter(body, group, mask);
            Refilter(*body.body, group, mask);
            body.body->activate(true);
        }
    } else if (record->inWorld) {
        Refilter(*record->object, 1u << record->layer, layers_.Row(record->layer));
        // What it now meets looks again, as after adding it.
        if (!record->trigger) {
            WakeBodiesTouching(*record->object);
        } else if (record->body == kNoSlot) {
            WakeStaticTrigger(*record);
        }
    }
}

// Changes what an object meets without taking it out of the world, so pairs allowed both before
// and after keep their contacts. An object with no proxy is not in the broadphase and is left
// alone, as is one whose filter is already the wanted one.
void PhysicsWorld::Refilter(btCollisionObject& object, std::uint32_t group, std::uint32_t mask) {
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (proxy == nullptr || (std::bit_cast<std::uint32_t>(proxy->m_collisionFilterGroup) == group &&
                             std::bit_cast<std::uint32_t>(proxy->m_collisionFilterMask) == mask)) {
        return;
    }
    // Set before the pairs are judged, because needsBroadphaseCollision reads the filter from the
    // proxies. Under Bullet's plain rule each side's group must be in the other's mask: group 4
    // with mask 1 against group 1 with mask 2 is refused, since 4 & 2 is 0.
    proxy->m_collisionFilterGroup = std::bit_cast<int>(group);
    proxy->m_collisionFilterMask = std::bit_cast<int>(mask);
    btOverlappingPairCache& cache = *bullet_->Broadphase().getOverlappingPairCache();
    btDispatcher& dispatcher = bullet_->Dispatcher();
    // Pairs the new filter refuses go, with their contacts. A pair stays in Bullet's cache for
    // a while after its bounds part, so every pair is looked at, not only those near.
    refused_.clear();
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphaseProxy* a = pairs[i].m_pProxy0;
        btBroadphaseProxy* b = pairs[i].m_pProxy1;
        if ((a == proxy || b == proxy) && !cache.needsBroadphaseCollision(a, b)) {
            refused_.push_back(a == proxy ? b : a);
        }
    }
    // Removed in a second pass: taking a pair out reorders the cache's array, and doing so inside
    // the loop above could skip a pair.
    for (btBroadphaseProxy* other : refused_) {
        cache.removeOverlappingPair(proxy, other, &dispatcher);
    }
    // Pairs it newly allows: Bullet pairs proxies whose (enlarged) bounds overlap, so those
    // overlapping this one's now are paired as Bullet's broadphase would have paired them.
    struct Pairer final : btBroadphaseAabbCallback {
        btBroadphaseProxy* proxy;
        btOverlappingPairCache& cache;
        Pairer(btBroadphaseProxy* p, btOverlappingPairCache& c) : proxy(p), cache(c) {}
        bool process(const btBroadphaseProxy* found) override {
            auto* other = const_cast<btBroadphaseProxy*>(found);
            // The test also finds the proxy itself, which must not be paired with itself, and
            // others that kept their pair, which stay as they are.
            if (other != proxy && cache.needsBroadphaseCollision(proxy, other) &&
                cache.findPair(proxy, other) == nullptr) {
                cache.addOverlappingPair(proxy, other);
            }
            return true;
        }
    } pairer(proxy, cache);
    const btDbvtVolume& bounds = proxy->leaf->volume;
    bullet_->Broadphase().aabbTest(bounds.Mins(), bounds.Maxs(), pairer);
}

PhysicsMaterial PhysicsWorld::GetColliderMaterial(ColliderId id) const {
    const ColliderRecord* record = Find(id);
    return record ? record->material : PhysicsMaterial{};
}

// Only the surface values change; nothing is woken by it. A solid collider on a body has no object
// to set them on, so the body's material is applied anew.
void PhysicsWorld::SetColliderMaterial(ColliderId id, const PhysicsMaterial& material) {
    CheckMaterial("PhysicsWorld::SetColliderMaterial", material);
    ColliderRecord* record = Find(id);
    if (record == nullptr) {
        return;
    }
    record->material = material;
    if (record->object) {
        ApplyMaterial(*record->object, material);
    } else {
        ApplyBodyMaterial(bodies_[record->body]);
    }
}

// A result of 0 can mean a dead id as well as a collider whose user data is 0.
std::uint64_t PhysicsWorld::GetUserData(ColliderId id) const {
    const ColliderRecord* record = Find(id);
    return record ? record->userData : 0;
}

void PhysicsWorld::SetUserData(ColliderId id, std::uint64_t userData) {
    if (ColliderRecord* record = Find(id)) {
        record->userData = userData;
    }
}

// Adding reads the layer matrix again, so each body and collider now in the world is filtered by
// its present rows. Those outside it are skipped and pick up the rows when they are next added.
void PhysicsWorld::ReaddEverything() {
    for (BodyRecord& body : bodies_) {
        if (body.body && body.enabled) {
            RemoveFromWorld(body);
            AddToWorld(body);
            // Has to come after adding: Bullet may give a body the world's gravity as it enters,
            // overwriting the body's own.
            ApplyBodyGravity(body);
        }
    }
    for (ColliderRecord& collider : colliders_) {
        if (collider.inWorld) {
            RemoveFromWorld(collider);
            AddToWorld(collider);
        }
    }
}

}  // namespace engine
