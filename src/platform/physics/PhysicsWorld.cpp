/*
 * Runs the world's fixed step around Bullet and keeps the slot tables that turn handles into
 * records. Poses and forces asked for between steps wait in the records listed by pushedBodies_; a
 * step feeds them to Bullet substep by substep, then clears them. Bounds of things moved by hand
 * wait in two stale lists until the next step or until a list grows too long. Events are queued
 * once Bullet has finished and delivered last, so handlers see a completed step and may change the
 * world, but may not step it again.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>

#include "platform/core/WrittenThrough.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/bullet/BulletContext.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/SleepAwareDynamicsWorld.h"

namespace engine {

namespace {

// Marks the world busy delivering events for as long as it lives.
struct DeliveryScope {
    // Cleared by the destructor, so a handler that throws does not leave the flag set and make
    // every later Step refuse to run. Copying is deleted because a copy's end would clear the flag
    // while delivery still goes on.
    bool& flag;
    explicit DeliveryScope(bool& f) : flag(f) { flag = true; }
    ~DeliveryScope() { flag = false; }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;
};

// Share of the velocity left after one step: drag 3 over 1/60 s leaves 0.95. Drag 90 would give
// -0.5 and turn the body around, so the factor stops at 0.
float DragFactor(float drag, float step) {
    return std::max(0.0f, 1.0f - drag * step);
}

}  // namespace

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : settings_(settings) {
    // Comes before the sizes below, where a negative count cast to size_t would become an enormous
    // one.
    if (std::string problem = SettingsProblem(settings); !problem.empty()) {
        throw std::invalid_argument("physics settings: " + problem);
    }
    const auto expected = static_cast<std::size_t>(settings.expectedBodies);
    bodyIds_.Reserve(expected);
    colliderIds_.Reserve(2 * expected);
    // Written through, so that the largest level's bodies take no new memory when it comes.
    ReserveWrittenThrough(bodies_, expected);
    ReserveWrittenThrough(colliders_, 2 * expected);
    ReserveWrittenThrough(pushedBodies_, expected);
    ReserveWrittenThrough(movedBodies_, expected);
    ReserveWrittenThrough(staleBodies_, 2 * expected + 16);
    // Follows the limit in MarkBoundsStale, twice the table plus 16, for a collider table of 2 *
    // expected: 256 bodies give 1040.
    ReserveWrittenThrough(staleColliders_, 4 * expected + 16);
    // Watches: two for each body slot and for each of twice as many collider slots.
    triggerPairs_.Reserve(expected, 4 * expected);
    contactPairs_.Reserve(8 * expected, 4 * expected);
    events_.Reserve(4 * expected);
    bullet_ = std::make_unique<BulletContext>(settings);
}

// Defaulted here because a unique_ptr needs the complete BulletContext to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Null for a stale handle, even when its slot has been reused, since the generation must match
// too. The pointer leads into the table itself, so look the handle up again rather than keep it.
BodyRecord* PhysicsWorld::Find(BodyId body) {
    return bodyIds_.IsLive(body.index, body.generation) ? &bodies_[body.index] : nullptr;
}

const BodyRecord* PhysicsWorld::Find(BodyId body) const {
    return bodyIds_.IsLive(body.index, body.generation) ? &bodies_[body.index] : nullptr;
}

ColliderRecord* PhysicsWorld::Find(ColliderId collider) {
    return colliderIds_.IsLive(collider.index, collider.generation) ? &colliders_[collider.index]
                                                                    : nullptr;
}

const ColliderRecord* PhysicsWorld::Find(ColliderId collider) const {
    return colliderIds_.IsLive(collider.index, collider.generation) ? &colliders_[collider.index]
                                                                    : nullptr;
}

bool PhysicsWorld::IsValid(BodyId body) const {
    return Find(body) != nullptr;
}

bool PhysicsWorld::IsValid(ColliderId collider) const {
    return Find(collider) != nullptr;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        throw std::invalid_argument("PhysicsWorld::SetGravity: gravity is not finite");
    }
    // Setting the same gravity again must not wake every sleeping body.
    if (gravity == settings_.gravity) {
        return;
    }
    settings_.gravity = gravity;
    // Bullet writes the new gravity into awake bodies itself, so this goes before the loop, where
    // ApplyBodyGravity has the last word for each body.
    bullet_->World().setGravity(ToBullet(gravity));
    // Bullet only updates awake bodies; sleeping ones would wake up with the old gravity.
    for (BodyRecord& body : bodies_) {
        if (body.body) {
            ApplyBodyGravity(body);
            if (!body.kinematic) {
                body.body->activate(true);
            }
        }
    }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (layers_.Collides(a, b) == collide) {
        return;
    }
    layers_.Set(a, b, collide);
    ReaddEverything();
}

void PhysicsWorld::Step(PhysicsEventListener* listener) {
    // A nested step would use the very queue that the outer Deliver is still walking, and reset
    // its position.
    if (delivering_) {
        throw std::logic_error("PhysicsWorld::Step called from inside a physics event handler");
    }
    bullet_->RemoveRetired();
    RefreshStaleBounds(/*sleepersOnly=*/true);  // Bullet's step bounds the awake ones
    SettleMoves();
    PrepareBodies();
    const float substep = settings_.fixedStep / static_cast<float>(settings_.substeps);
    for (int i = 0; i < settings_.substeps; ++i) {
        PrepareSubstep(i);
        // With 0 as the maximum of substeps, Bullet advances once by exactly the time given,
        // without saving up or interpolating leftover time.
        bullet_->World().stepSimulation(substep, 0, substep);
    }
    FinishBodies();
    CollectPairs();
    QueueStepEvents(listener);
    QuietStaticTriggers();
    // All the step's own work is done by now: if a handler throws, the undelivered events are lost
    // but the world is ready for another step.
    DeliveryScope scope(delivering_);
    events_.Deliver(listener);
}

void PhysicsWorld::MarkBoundsStale(const BodyRecord& body) {
    staleBodies_.push_back(body.id);
    // A body moved again and again between steps is listed again each time: bound them all
    // now and then rather than let the list grow.
    if (staleBodies_.size() > 2 * bodies_.size() + 16) {
        RefreshStaleBounds();
    }
}

void PhysicsWorld::MarkBoundsStale(const ColliderRecord& collider) {
    staleColliders_.push_back(collider.id);
    if (staleColliders_.size() > 2 * colliders_.size() + 16) {
        RefreshStaleBounds();
    }
}

// The lists hold handles and not pointers, so entries destroyed since are skipped, and a repeated
// entry merely costs another update. Disabled things are skipped as well. With sleepersOnly the
// awake entries are forgotten without being bounded, which is right only directly before a Bullet
// step.
void PhysicsWorld::RefreshStaleBounds(bool sleepersOnly) const {
    btDiscreteDynamicsWorld& world = bullet_->World();
    for (BodyId id : staleBodies_) {
        const BodyRecord* record = Find(id);
        if (record != nullptr && record->enabled && !(sleepersOnly && record->body->isActive())) {
            world.updateSingleAabb(record->body.get());
        }
    }
    staleBodies_.clear();
    for (ColliderId id : staleColliders_) {
        const ColliderRecord* record = Find(id);
        if (record != nullptr && record->inWorld && !(sleepersOnly && record->object->isActive())) {
            world.updateSingleAabb(record->object.get());
        }
    }
    staleColliders_.clear();
}

void PhysicsWorld::PrepareBodies() {
    const float step = settings_.fixedStep;
    for (BodyRecord& record : bodies_) {
        btRigidBody* body = record.body.get();
        // What was awake as Bullet's step began; further substeps take it again for the last.
        record.awakeInStep = body != nullptr && body->isActive();
        if (body == nullptr || !record.enabled || record.kinematic) {
            continue;
        }
        if (record.awakeInStep) {
            // Drag is applied once for the whole fixedStep, not per substep, so changing the
            // substeps does not change its strength.
            if (record.drag > 0) {
                body->setLinearVelocity(body->getLinearVelocity() * DragFactor(record.drag, step));
            }
            if (record.angularDrag > 0) {
                body->setAngularVelocity(body->getAngularVelocity() *
                                         DragFactor(record.angularDrag, step));
            }
        }
        // Taken after drag and before Bullet resolves contacts, which would already have changed
        // the velocity an impact is reported with.
        record.contactVelocity = body->getLinearVelocity();
    }
    // Slots listed here must hold a body; neither this loop nor FinishBodies checks.
    for (std::uint32_t slot : pushedBodies_) {
        bodies_[slot].stepStart = bodies_[slot].body->getWorldTransform();
    }
}

void PhysicsWorld::PrepareSubstep(int substep) {
    // With 4 substeps t runs 0.25, 0.5, 0.75, 1, so the last one lands on the target. Blending
    // always starts from stepStart, not from the current pose, so errors do not add up.
    const float t = static_cast<float>(substep + 1) / static_cast<float>(settings_.substeps);
    for (std::uint32_t slot : pushedBodies_) {
        BodyRecord& record = bodies_[slot];
        if (!record.enabled) {
            continue;
        }
        btRigidBody& body = *record.body;
        if (record.hasTarget) {
            const btTransform& from = record.stepStart;
            btTransform pose(from.getRotation().slerp(record.target.getRotation(), t),
                             from.getOrigin().lerp(record.target.getOrigin(), t));
            body.setWorldTransform(pose);
        }
        if (record.pushed) {
            // Bullet clears forces after every step of its own, so they go in again each time.
            body.applyCentralForce(record.force);
            body.applyTorque(record.torque);
        }
    }
    // Must follow the loop above: a trigger's pose is relative to its body, which may just have
    // been moved towards its target.
    for (std::uint32_t slot : attachedTriggers_) {
        const ColliderRecord& trigger = colliders_[slot];
        if (trigger.inWorld) {
            trigger.object->setWorldTransform(WorldTransform(trigger));
        }
    }
    // Earlier substeps may have woken bodies or put them to sleep. With a single substep the
    // answer from PrepareBodies stands.
    if (substep > 0 && substep == settings_.substeps - 1) {
        for (BodyRecord& record : bodies_) {
            record.awakeInStep = record.body && record.body->isActive();
        }
    }
}

void PhysicsWorld::FinishBodies() {
    movedBodies_.clear();
    // The world Bullet steps is always this one (BulletContext).
    auto& world = static_cast<SleepAwareDynamicsWorld&>(bullet_->World());
    for (const BodyRecord& record : bodies_) {
        // A body that fell asleep during the step is listed too, although it is no longer active,
        // so its final pose is not missed. Kinematic bodies are left out.
        if (record.body && record.enabled && !record.kinematic &&
            (world.TakeFellAsleep(record.body->getUserIndex()) || record.body->isActive())) {
            movedBodies_.push_back({record.id, record.userData});
        }
    }
    // Forces and targets last for one step, even on a disabled body that never received them. The
    // queued flag has to be cleared together with the list, as it says whether the body is in it.
    for (std::uint32_t slot : pushedBodies_) {
        BodyRecord& record = bodies_[slot];
        record.force.setZero();
        record.torque.setZero();
        record.pushed = false;
        record.hasTarget = false;
        record.queued = false;
    }
    pushedBodies_.clear();
}

std::size_t PhysicsWorld::AwakeBodyCount() const {
    return static_cast<std::size_t>(
        std::count_if(bodies_.begin(), bodies_.end(), [](const BodyRecord& record) {
            return record.body && record.enabled && !record.kinematic && record.body->isActive();
        }));
}

}  // namespace engine
