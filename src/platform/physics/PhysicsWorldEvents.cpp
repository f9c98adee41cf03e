// PhysicsWorld: turning Bullet's contact manifolds into trigger and contact events.

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletContext.h"
#include "platform/physics/bullet/BulletConvert.h"

namespace engine {

namespace {

bool IsOurs(const btCollisionObject& object) {
    return object.getUserIndex2() == kBodyObject || object.getUserIndex2() == kColliderObject;
}

bool IsTriggerObject(const btCollisionObject& object) {
    return !object.hasContactResponse();
}

}  // namespace

void PhysicsWorld::EndPairs(ColliderId collider) {
    // An enter not delivered yet is dropped with its pair, so no leave follows it.
    events_.DropFor(collider, [this](const TriggerEvent& enter) {
        triggerPairs_.ForgetPair(enter.trigger, enter.other);
    });
    triggerPairs_.Forget(collider, [this](const TouchingPair& pair) {
        events_.Push(MakeTriggerEvent(TriggerPhase::Leave, pair));
    });
    contactPairs_.ForgetLater(collider);
}

bool PhysicsWorld::IsSinglePiece(const btCollisionObject& object) const {
    return object.getUserIndex2() == kColliderObject ||
           bodies_[static_cast<std::size_t>(object.getUserIndex())].directCollider != kNoSlot;
}

inline bool PhysicsWorld::WasAwake(const btCollisionObject& object) const {
    // Static objects keep the activation the world gives them until the step's events are out.
    return object.getUserIndex2() == kColliderObject
               ? object.isActive()
               : bodies_[static_cast<std::size_t>(object.getUserIndex())].awakeInStep;
}

std::uint32_t PhysicsWorld::WatchOf(const btCollisionObject& object) {
    // A body's slot, or a collider's own object's slot, as even and odd numbers.
    const auto slot = static_cast<std::uint32_t>(object.getUserIndex());
    return object.getUserIndex2() == kColliderObject ? 2 * slot + 1 : 2 * slot;
}

inline bool PhysicsWorld::WasAwake(std::uint32_t watch) const {
    // As WasAwake(object), from the slot alone.
    return watch % 2 != 0 ? colliders_[watch / 2].object->isActive()
                          : bodies_[watch / 2].awakeInStep;
}

ColliderId PhysicsWorld::ColliderOf(const btCollisionObject& object, int piece) const {
    const auto slot = static_cast<std::size_t>(object.getUserIndex());
    if (object.getUserIndex2() == kColliderObject) {
        return colliders_[slot].id;
    }
    const BodyRecord& body = bodies_[slot];
    if (body.directCollider != kNoSlot) {
        return colliders_[body.directCollider].id;
    }
    if (body.pieceColliders.empty()) {
        return {};
    }
    const bool known = piece >= 0 && static_cast<std::size_t>(piece) < body.pieceColliders.size();
    return colliders_[body.pieceColliders[known ? static_cast<std::size_t>(piece) : 0]].id;
}

void PhysicsWorld::CollectPairs() {
    triggerPairs_.BeginStep();
    contactPairs_.BeginStep();
    btDispatcher& dispatcher = bullet_->Dispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        CollectManifold(*dispatcher.getManifoldByIndexInternal(i));
    }
}

inline void PhysicsWorld::CollectManifold(btPersistentManifold& manifold) {
    const btCollisionObject& object0 = *manifold.getBody0();
    const btCollisionObject& object1 = *manifold.getBody1();
    // Bullet leaves the manifold of two resting objects alone, and so do the trackers: a
    // sleeping body in a static trigger, or on the floor, touches it still.
    if (manifold.getNumContacts() == 0 || !IsOurs(object0) || !IsOurs(object1) ||
        !(WasAwake(object0) || WasAwake(object1))) {
        return;
    }
    const bool trigger0 = IsTriggerObject(object0);
    const bool trigger1 = IsTriggerObject(object1);
    if (trigger0 != trigger1) {
        AddTriggerPoints(manifold, trigger0);
    } else if (!trigger0) {
        AddContactPoints(manifold);
    }
}

void PhysicsWorld::AddTriggerPoints(btPersistentManifold& manifold, bool triggerIsBody0) {
    const btCollisionObject& trigger =
        *(triggerIsBody0 ? manifold.getBody0() : manifold.getBody1());
    const btCollisionObject& other = *(triggerIsBody0 ? manifold.getBody1() : manifold.getBody0());
    const ColliderId triggerId = colliders_[static_cast<std::size_t>(trigger.getUserIndex())].id;
    const bool singlePiece = IsSinglePiece(other);
    // Triggers count only points where the exact shapes meet or overlap.
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        if (point.getDistance() > 0) {
            continue;
        }
        const ColliderId touched =
            ColliderOf(other, triggerIsBody0 ? point.m_index1 : point.m_index0);
        if (touched.IsNull()) {
            continue;
        }
        // Trigger events carry no point.
        triggerPairs_.Add(triggerId, touched, manifold.m_companionIdA, [&] {
            return TouchingPair{triggerId, touched, {}, {}, WatchOf(trigger), WatchOf(other)};
        });
        if (singlePiece) {
            break;  // every point names the same collider
        }
    }
    // Bullet's contact generators (still used for mesh triggers) keep old points and only
    // re-measure them along their first normal, so a shape passing through a trigger would keep
    // a stale deep point until the broadphase lets go. Nothing solves trigger points: the next
    // step starts afresh, and while one side is awake the narrow phase refills this each step.
    manifold.clearManifold();
}

void PhysicsWorld::AddContactPoints(btPersistentManifold& manifold) {
    const btCollisionObject& object0 = *manifold.getBody0();
    const btCollisionObject& object1 = *manifold.getBody1();
    // Solid pairs touch while Bullet keeps any point, that is within its contact threshold; one
    // point names the pair unless a side is made of several colliders.
    const int points =
        IsSinglePiece(object0) && IsSinglePiece(object1) ? 1 : manifold.getNumContacts();
    for (int p = 0; p < points; ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        const ColliderId a = ColliderOf(object0, point.m_index0);
        const ColliderId b = ColliderOf(object1, point.m_index1);
        if (a.IsNull() || b.IsNull()) {
            continue;
        }
        // The point is read only for a pair that starts touching: its enter carries it.
        const bool inOrder = a < b;
        contactPairs_.Add(inOrder ? a : b, inOrder ? b : a, manifold.m_companionIdA, [&] {
            const Vec3 position = FromBullet(point.getPositionWorldOnB());
            const Vec3 normal = FromBullet(point.m_normalWorldOnB);  // from object1 to object0
            return inOrder
                       ? TouchingPair{a, b, position, normal, WatchOf(object0), WatchOf(object1)}
                       : TouchingPair{b, a, position, -normal, WatchOf(object1), WatchOf(object0)};
        });
    }
}

void PhysicsWorld::WakeStaticTrigger(ColliderRecord& trigger) {
    if (trigger.object->getActivationState() != ACTIVE_TAG) {
        trigger.object->forceActivationState(ACTIVE_TAG);
        wokenTriggers_.push_back(trigger.id);
    }
}

void PhysicsWorld::QuietStaticTriggers() {
    for (ColliderId id : wokenTriggers_) {
        if (ColliderRecord* trigger = Find(id)) {
            trigger->object->forceActivationState(ISLAND_SLEEPING);
        }
    }
    wokenTriggers_.clear();
}

void PhysicsWorld::QueueStepEvents(PhysicsEventListener* listener) {
    auto wantsStays = [this, listener](const TouchingPair& pair) {
        return listener == nullptr || listener->TakesStays(colliders_[pair.a.index].userData,
                                                           colliders_[pair.b.index].userData);
    };
    // The answers kept from earlier steps hold while the listener's version stays the same.
    const std::uint64_t version = listener == nullptr ? 0 : listener->StaysVersion();
    if (version == 0 || version != staysVersion_ || listener != staysListener_) {
        triggerPairs_.AskStays(wantsStays);
        staysVersion_ = version;
        staysListener_ = listener;
    }
    auto isAwake = [this](std::uint32_t watch) { return WasAwake(watch); };
    triggerPairs_.EndStep(
        [this, &wantsStays](const TouchingPair& pair) {
            events_.Push(MakeTriggerEvent(TriggerPhase::Enter, pair));
            return wantsStays(pair);
        },
        [this](const TouchingPair& pair) {
            events_.Push(MakeTriggerEvent(TriggerPhase::Stay, pair));
        },
        [this](const TouchingPair& pair) {
            events_.Push(MakeTriggerEvent(TriggerPhase::Leave, pair));
        },
        isAwake);
    contactPairs_.EndStep(
        [this](const TouchingPair& pair) {
            events_.Push(MakeContactEvent(pair));
            return false;  // nobody hears a contact's stays
        },
        [](const TouchingPair&) {}, [](const TouchingPair&) {}, isAwake);
}

TriggerEvent PhysicsWorld::MakeTriggerEvent(TriggerPhase phase, const TouchingPair& pair) const {
    const ColliderRecord& trigger = colliders_[pair.a.index];
    const ColliderRecord& other = colliders_[pair.b.index];
    TriggerEvent event;
    event.phase = phase;
    event.trigger = pair.a;
    event.other = pair.b;
    event.triggerBody = trigger.body == kNoSlot ? BodyId{} : bodies_[trigger.body].id;
    event.otherBody = other.body == kNoSlot ? BodyId{} : bodies_[other.body].id;
    event.triggerUserData = trigger.userData;
    event.otherUserData = other.userData;
    return event;
}

ContactEvent PhysicsWorld::MakeContactEvent(const TouchingPair& pair) const {
    const ColliderRecord& a = colliders_[pair.a.index];
    const ColliderRecord& b = colliders_[pair.b.index];
    ContactEvent event;
    event.a = pair.a;
    event.b = pair.b;
    event.bodyA = a.body == kNoSlot ? BodyId{} : bodies_[a.body].id;
    event.bodyB = b.body == kNoSlot ? BodyId{} : bodies_[b.body].id;
    event.userDataA = a.userData;
    event.userDataB = b.userData;
    event.point = pair.point;
    event.normal = pair.normal;
    event.relativeVelocity = ContactVelocity(event.bodyA) - ContactVelocity(event.bodyB);
    return event;
}

Vec3 PhysicsWorld::ContactVelocity(BodyId id) const {
    const BodyRecord* body = Find(id);
    if (body == nullptr) {
        return {};
    }
    // A kinematic body's velocity is the one Bullet derived from its move during this step.
    return FromBullet(body->kinematic ? body->body->getLinearVelocity() : body->contactVelocity);
}

}  // namespace engine
