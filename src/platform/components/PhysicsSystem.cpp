#include "platform/components/PhysicsSystem.h"

#include <algorithm>
#include <utility>

#include "platform/components/Collider.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace engine {

namespace {

// The walks below go up the objects (whose getters are inline) rather than Transform::Parent:
// they run for every body and collider on every step.

// The latest change mark (Transform::ChangedAt) of an object and every object above it, kept
// for the last object asked: the bodies and colliders of a board come in runs under the same
// parent, whose chain is then walked once rather than for each. Valid while no transform
// changes (one push).
class ChainMarks {
public:
    uint64_t Of(const Object* o) {
        if (o == last_)
            return mark_;
        uint64_t mark = 0;
        for (const Object* p = o; p != nullptr; p = p->Parent())
            mark = std::max(mark, p->GetTransform().ChangedAt());
        last_ = o;
        mark_ = mark;
        return mark;
    }

private:
    const Object* last_ = nullptr;
    uint64_t mark_ = 0;
};

// Transform::ChangedSince, with the parents' marks from `chain`.
bool ChangedSince(const Transform& t, uint64_t mark, ChainMarks& chain) {
    return t.ChangedAt() > mark || chain.Of(t.GetObject().Parent()) > mark;
}

// Whether a collider on `o` may sit elsewhere on its body (`bodyObject`) or in the world
// (static: `bodyObject` null) than it did at `mark`. On a body that is a change of the objects
// between the two, or of a scale or parent at the body or above it (scales size the shape and
// its offset): the body's own moves, a carrying parent's too, move no collider within it.
bool PlacementChangedSince(const Object& o, const Object* bodyObject, uint64_t mark,
                           ChainMarks& chain) {
    if (bodyObject == nullptr)
        return ChangedSince(o.GetTransform(), mark, chain);
    const Object* p = &o;
    for (; p != nullptr && p != bodyObject; p = p->Parent()) {
        if (p->GetTransform().ChangedAt() > mark)
            return true;
    }
    if (p == nullptr || o.GetScene().Clock().LastScaled() <= mark)
        return false;
    for (; p != nullptr; p = p->Parent()) {
        if (p->GetTransform().ScaledAt() > mark)
            return true;
    }
    return false;
}

// Whether every object above `t` sits at the origin, unturned and unscaled (boards and their
// holders mostly do), so that its world placement is its local one.
bool UnderPlainParents(const Transform& t) {
    for (const Object* o = t.GetObject().Parent(); o != nullptr; o = o->Parent()) {
        if (!o->GetTransform().IsPlain())
            return false;
    }
    return true;
}

// The world position and rotation of `t` in one walk up its parents, worked out as
// Transform::Position and Transform::Rotation do, so that the results agree to the bit (plain
// parents change nothing, but the sign of a zero).
PhysicsPose WorldPose(const Transform& t) {
    if (UnderPlainParents(t))
        return {t.LocalPosition(), t.LocalRotation()};
    constexpr int kMaxDepth = 32;
    const Transform* chain[kMaxDepth];
    int n = 0;
    for (const Transform* p = &t; p != nullptr; p = p->Parent()) {
        if (n == kMaxDepth)
            return {t.Position(), t.Rotation()};
        chain[n++] = p;
    }
    Vec3 position = t.LocalPosition();
    for (int i = 1; i < n; ++i) {
        const Transform& a = *chain[i];
        position = a.LocalPosition() + a.LocalRotation() * position.Scale(a.LocalScale());
    }
    Quat rotation = chain[n - 1]->LocalRotation();
    for (int i = n - 2; i >= 0; --i)
        rotation = rotation * chain[i]->LocalRotation();
    return {position, rotation};
}

Vec3 Abs(Vec3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

// The collider's pose relative to its body, composed from the local placements between the
// collider's object and the body's object. Going through world space instead leaves round-off
// that makes an unmoved child look moved every step (and a child at the body's own origin
// slightly off it, which costs the body its plain shape).
PhysicsPose PoseInBody(const Collider& c, const Object& bodyObject, Vec3 colliderScale) {
    Vec3 position{};
    Quat rotation{};
    for (const Object* o = &c.GetObject(); o != nullptr && o != &bodyObject; o = o->Parent()) {
        const Transform& t = o->GetTransform();
        position = t.LocalPosition() + t.LocalRotation() * position.Scale(t.LocalScale());
        rotation = t.LocalRotation() * rotation;
    }
    position = position.Scale(bodyObject.GetTransform().LossyScale()) +
               rotation * c.center.Scale(colliderScale);
    return {position, rotation.Normalized()};
}

// The world pose of a static collider's centre.
PhysicsPose StaticPose(const Collider& c, Vec3 colliderScale) {
    const Transform& t = c.GetTransform();
    const Quat rotation = t.Rotation();
    return {t.Position() + rotation * c.center.Scale(colliderScale), rotation};
}

// Whether `o` or an object above it is to be destroyed at the end of this frame.
bool IsGoing(const Object& o) {
    for (const Object* p = &o; p != nullptr; p = p->Parent()) {
        if (p->IsDestroyPending())
            return true;
    }
    return false;
}

}  // namespace

uint64_t PhysicsSystem::StaysVersion() {
    return scene_.ComponentsAttached() + 1;
}

PhysicsSettings PhysicsSystem::DefaultSettings() {
    PhysicsSettings s;
    s.gravity = {0, -100, 0};
    // The shipped game's largest level has some 210 bodies and 240 colliders at once; the
    // tables sized for them are written through up front.
    s.expectedBodies = 384;
    // Beads roll to a stop and boards of them sleep; the game carries back a bead that comes to
    // rest out of the tube's reach.
    s.freshSphereContacts = true;
    return s;
}

PhysicsSystem::PhysicsSystem(Scene& scene, const PhysicsSettings& settings)
    : scene_(scene), world_(settings) {}

PhysicsSystem::~PhysicsSystem() = default;

template <class Fn>
void PhysicsSystem::ForEachReceiver(uint8_t call, uint32_t slot, Collider& c, Rigidbody* body,
                                    Fn&& fn) {
    // Neither object has a component whose class takes the call (most beads take no trigger
    // calls): neither is walked, unless a handler attaches a component meanwhile.
    const uint64_t attached = scene_.ComponentsAttached();
    const bool taken = (CallsOf(colliders_[slot]) & call) != 0;
    auto callAll = [&](Object& o) {
        if (!taken && scene_.ComponentsAttached() == attached)
            return;
        size_t n = o.ComponentCount();
        for (size_t i = 0; i < n && i < o.ComponentCount(); ++i) {
            Component& comp = o.ComponentAt(i);
            if ((comp.PhysicsCalls() & call) != 0 && comp.IsActiveAndEnabled())
                fn(comp);
        }
    };
    Object& own = c.GetObject();
    callAll(own);
    if (body != nullptr && &body->GetObject() != &own)
        callAll(body->GetObject());
}

inline uint8_t PhysicsSystem::CallsOf(ColliderEntry& entry) const {
    return entry.callsAt == scene_.ComponentsAttached() + 1 ? entry.calls : RefreshCalls(entry);
}

uint8_t PhysicsSystem::RefreshCalls(ColliderEntry& entry) const {
    const uint64_t attached = scene_.ComponentsAttached();
    auto of = [](const Object& o) {
        uint8_t calls = 0;
        for (size_t i = 0; i < o.ComponentCount(); ++i)
            calls |= o.ComponentAt(i).PhysicsCalls();
        return calls;
    };
    uint8_t calls = 0;
    if (entry.component != nullptr) {
        const Object& own = entry.component->GetObject();
        calls = of(own);
        if (const Rigidbody* body = BodyComponentOf(entry);
            body != nullptr && &body->GetObject() != &own)
            calls |= of(body->GetObject());
    }
    entry.calls = calls;
    entry.callsAt = attached + 1;
    return calls;
}

Rigidbody* PhysicsSystem::BodyComponentOf(const ColliderEntry& entry) const {
    return entry.bodySlot == kNoBody ? nullptr : bodies_[entry.bodySlot].component;
}

Collider* PhysicsSystem::ColliderFromUserData(uint64_t userData) const {
    if (userData == 0 || userData > colliders_.size())
        return nullptr;
    return colliders_[userData - 1].component;
}

void PhysicsSystem::Forget(const Rigidbody& rb) {
    if (rb.bodyId != 0 && rb.bodyId <= bodies_.size() && bodies_[rb.bodyId - 1].component == &rb)
        bodies_[rb.bodyId - 1].component = nullptr;
}

void PhysicsSystem::Forget(const Collider& c) {
    if (c.colliderId != 0 && c.colliderId <= colliders_.size() &&
        colliders_[c.colliderId - 1].component == &c)
        colliders_[c.colliderId - 1].component = nullptr;
}

BodyId PhysicsSystem::BodyOf(const Rigidbody& rb) const {
    if (rb.bodyId == 0 || rb.bodyId > bodies_.size())
        return {};
    return bodies_[rb.bodyId - 1].id;
}

ColliderId PhysicsSystem::ColliderOf(const Collider& c) const {
    if (c.colliderId == 0 || c.colliderId > colliders_.size() ||
        colliders_[c.colliderId - 1].component != &c)
        return {};
    return colliders_[c.colliderId - 1].id;
}

void PhysicsSystem::AddBody(Rigidbody& rb) {
    if (rb.bodyId != 0)
        return;
    BodyDesc d;
    d.pose = WorldPose(rb.GetTransform());
    d.mass = std::max(rb.mass, 1e-6f);
    d.drag = std::max(rb.drag, 0.0f);
    d.angularDrag = std::max(rb.angularDrag, 0.0f);
    d.isKinematic = rb.isKinematic;
    d.useGravity = rb.useGravity;
    d.freezeRotation = rb.freezeRotation;
    d.continuousCollision = rb.collisionDetectionMode == CollisionDetectionMode::Continuous;
    uint32_t slot;
    if (!freeBodySlots_.empty()) {
        slot = freeBodySlots_.back();
        freeBodySlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(bodies_.size());
        bodies_.push_back({});
    }
    d.userData = slot + 1;
    // Out of the simulation until the next step: the colliders below, enabled right after
    // it, then shape it without Bullet taking it out and putting it back for each.
    d.enabled = false;
    BodyId id = world_.CreateBody(d);
    bodies_[slot] = {&rb, id, d.pose, scene_.Clock().Now()};
    pendingBodies_.push_back(id);
    rb.bodyId = slot + 1;
    ReattachCollidersBelow(rb);
}

void PhysicsSystem::EnablePendingBodies() {
    for (BodyId id : pendingBodies_)
        world_.SetBodyEnabled(id, true);
    pendingBodies_.clear();
}

void PhysicsSystem::ReattachCollidersBelow(Rigidbody& rb) {
    std::vector<Collider*> found;
    rb.GetObject().GetComponentsInChildren(found);
    for (Collider* c : found) {
        if (c->colliderId == 0 || c->AttachedRigidbody() != &rb)
            continue;
        RemoveCollider(*c);
        AddCollider(*c);
    }
}

void PhysicsSystem::RemoveBody(Rigidbody& rb) {
    if (rb.bodyId == 0)
        return;
    uint32_t slot = static_cast<uint32_t>(rb.bodyId - 1);
    const BodyId id = bodies_[slot].id;
    // Its colliders go with it: end their overlaps now, while their components still live.
    std::vector<Collider*> detached;
    for (ColliderId collider : world_.GetColliders(id)) {
        if (Collider* c = ColliderFromUserData(world_.GetUserData(collider))) {
            RemoveCollider(*c);
            detached.push_back(c);
        }
    }
    std::erase(pendingBodies_, id);
    world_.DestroyBody(id);
    bodies_[slot] = {};
    freeBodySlots_.push_back(slot);
    rb.bodyId = 0;
    // Those that stay enabled (the body alone was switched off) become static ones. Colliders
    // that left the body before it, on their way out with its tree, stay out.
    for (Collider* c : detached) {
        if (c->colliderId == 0 && c->IsActiveAndEnabled())
            AddCollider(*c);
    }
}

ColliderDesc PhysicsSystem::DescribeCollider(Collider& c, Rigidbody* body) {
    ColliderDesc d;
    const Transform& t = c.GetTransform();
    Vec3 scale = t.LossyScale();
    d.scale = Abs(scale);
    d.isTrigger = c.isTrigger;
    d.layer = std::clamp(c.GetObject().layer, 0, 31);
    d.material.friction = c.friction;
    d.material.restitution = c.bounciness;
    d.material.rollingFriction = c.rollingFriction;
    if (body != nullptr && body->bodyId != 0) {
        d.body = bodies_[body->bodyId - 1].id;
        d.pose = PoseInBody(c, body->GetObject(), scale);
    } else {
        d.pose = StaticPose(c, scale);
    }
    if (auto* s = dynamic_cast<SphereCollider*>(&c)) {
        d.shape = ShapeDesc::Sphere(std::max(s->radius, 1e-4f));
    } else if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
        Vec3 h = b->size * 0.5f;
        d.shape =
            ShapeDesc::Box({std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)});
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
        float r = std::max(cap->radius, 1e-4f);
        d.shape =
            ShapeDesc::Capsule(r, std::max(cap->height, 2 * r), std::clamp(cap->direction, 0, 2));
    } else if (auto* cyl = dynamic_cast<CylinderCollider*>(&c)) {
        d.shape = ShapeDesc::Cylinder(std::max(cyl->radius, 1e-4f), std::max(cyl->height, 1e-4f));
    } else if (auto* m = dynamic_cast<MeshCollider*>(&c)) {
        std::string generator = m->mesh ? m->mesh->generator : "Sphere";
        const MeshData* data = (!m->convex && d.body.IsNull()) ? meshes_.Find(generator) : nullptr;
        if (data != nullptr && !data->indices.empty()) {
            d.shape = ShapeDesc::TriangleMesh(data->positions, data->indices);
        } else {
            auto points = meshes_.ConvexHullPoints(generator);
            d.shape = points.size() >= 4 ? ShapeDesc::ConvexHull(std::move(points))
                                         : ShapeDesc::Sphere(0.5f);
        }
    }
    return d;
}

void PhysicsSystem::AddCollider(Collider& c) {
    if (c.colliderId != 0)
        return;
    Rigidbody* rb = c.AttachedRigidbody();
    if (rb != nullptr && rb->bodyId == 0)
        rb = nullptr;  // its body comes later and attaches us
    ColliderDesc d = DescribeCollider(c, rb);
    uint32_t slot;
    if (!freeColliderSlots_.empty()) {
        slot = freeColliderSlots_.back();
        freeColliderSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(colliders_.size());
        colliders_.push_back({});
        touching_.emplace_back();
    }
    d.userData = slot + 1;
    ColliderId id = world_.CreateCollider(d);
    const uint32_t bodySlot = d.body.IsNull() ? kNoBody : static_cast<uint32_t>(rb->bodyId - 1);
    colliders_[slot] = {
        &c, id, d.body, bodySlot, d.pose, d.scale, d.layer, c.center, scene_.Clock().Now()};
    c.colliderId = slot + 1;
}

void PhysicsSystem::RemoveCollider(Collider& c) {
    if (c.colliderId == 0)
        return;
    uint32_t slot = static_cast<uint32_t>(c.colliderId - 1);
    c.colliderId = 0;
    Rigidbody* body = BodyComponentOf(colliders_[slot]);
    // Report the end of every overlap now, while both sides still live.
    std::vector<uint32_t> partners;
    partners.swap(touching_[slot]);
    for (uint32_t p : partners) {
        auto& theirs = touching_[p];
        theirs.erase(std::remove(theirs.begin(), theirs.end(), slot), theirs.end());
        Collider* other = colliders_[p].component;
        if (other == nullptr)
            continue;
        Rigidbody* otherBody = BodyComponentOf(colliders_[p]);
        ForEachReceiver(Component::kTriggerExitCall, slot, c, body,
                        [&](Component& r) { r.OnTriggerExit(*other); });
        ForEachReceiver(Component::kTriggerExitCall, p, *other, otherBody,
                        [&](Component& r) { r.OnTriggerExit(c); });
    }
    // A body destroyed with its tree leaves the simulation once, now, rather than being
    // reshaped (out of Bullet and back in) for each collider that goes before it.
    if (const ColliderEntry& e = colliders_[slot]; e.bodySlot != kNoBody) {
        const Rigidbody* rb = BodyComponentOf(e);
        if (rb == nullptr || IsGoing(rb->GetObject()))
            world_.SetBodyEnabled(e.body, false);
    }
    world_.DestroyCollider(colliders_[slot].id);
    colliders_[slot] = {};
    // Reused only after the next step, so late events of the world never name a newcomer.
    pendingFreeColliders_.push_back(slot);
}

void PhysicsSystem::PushTransforms() {
    // Only placements that changed since they were last looked at are worked out again; one
    // that did not is as it was then, and counts as looked at now (so that a scale changed
    // somewhere since is judged against this moment). The push itself changes no transform.
    const uint64_t now = scene_.Clock().Now();
    ChainMarks chain;
    for (auto& b : bodies_) {
        Rigidbody* rb = b.component;
        if (rb == nullptr ||
            !ChangedSince(rb->GetObject().GetTransform(), std::exchange(b.seen, now), chain))
            continue;
        PhysicsPose pose = WorldPose(rb->GetObject().GetTransform());
        if (pose == b.lastPose)
            continue;
        if (rb->isKinematic) {
            world_.MoveKinematic(b.id, pose);
        } else {
            world_.SetPose(b.id, pose);
        }
        b.lastPose = pose;
    }
    for (auto& e : colliders_) {
        Collider* c = e.component;
        if (c == nullptr)
            continue;
        // A bead taken into the tube changes layer, so that it passes the board's walls.
        if (const int layer = std::clamp(c->GetObject().layer, 0, 31); layer != e.lastLayer) {
            world_.SetColliderLayer(e.id, layer);
            e.lastLayer = layer;
        }
        const Rigidbody* owner = BodyComponentOf(e);
        const uint64_t seen = std::exchange(e.seen, now);
        if (!PlacementChangedSince(c->GetObject(), owner ? &owner->GetObject() : nullptr, seen,
                                   chain) &&
            c->center == e.lastCenter)
            continue;
        e.lastCenter = c->center;
        const Vec3 rawScale = c->GetObject().GetTransform().LossyScale();
        const Vec3 scale = Abs(rawScale);
        if (!(scale == e.lastScale)) {
            world_.SetColliderScale(e.id, scale);
            e.lastScale = scale;
        }
        PhysicsPose pose;
        if (!e.body.IsNull()) {
            Rigidbody* rb = BodyComponentOf(e);
            if (rb == nullptr)
                continue;
            if (&rb->GetObject() == &c->GetObject() && c->center == Vec3{})
                continue;
            pose = PoseInBody(*c, rb->GetObject(), rawScale);
        } else {
            pose = StaticPose(*c, rawScale);
        }
        if (!(pose == e.lastPose)) {
            world_.SetColliderPose(e.id, pose);
            e.lastPose = pose;
        }
    }
}

void PhysicsSystem::PullTransforms() {
    // Only the bodies the step moved: on a board at rest that is few of them.
    for (const PhysicsWorld::MovedBody& moved : world_.MovedBodies()) {
        if (moved.userData == 0 || moved.userData > bodies_.size())
            continue;
        BodyEntry& b = bodies_[moved.userData - 1];
        Rigidbody* rb = b.id == moved.id ? b.component : nullptr;
        if (rb == nullptr || rb->isKinematic)
            continue;
        PhysicsPose pose = world_.GetPose(b.id);
        Transform& t = rb->GetObject().GetTransform();
        if (UnderPlainParents(t)) {
            t.SetLocalPosition(pose.position);
            t.SetLocalRotation(pose.rotation);
            b.lastPose = {t.LocalPosition(), t.LocalRotation()};  // WorldPose under plain parents
        } else {
            t.SetPosition(pose.position);
            t.SetRotation(pose.rotation);
            b.lastPose = WorldPose(t);
        }
        b.seen = scene_.Clock().Now();
    }
}

void PhysicsSystem::Step(float /*seconds*/) {
    // New bodies join after the push: a scale or pose first given to a bead after its copy was
    // made (spawning does that) then reshapes it while Bullet does not hold it yet.
    PushTransforms();
    EnablePendingBodies();
    pulledThisStep_ = false;
    world_.Step(this);
    if (!pulledThisStep_)
        PullTransforms();
    pulledThisStep_ = false;
    freeColliderSlots_.insert(freeColliderSlots_.end(), pendingFreeColliders_.begin(),
                              pendingFreeColliders_.end());
    pendingFreeColliders_.clear();
}

bool PhysicsSystem::TakesStays(uint64_t triggerUserData, uint64_t otherUserData) {
    if (triggerUserData == 0 || triggerUserData > colliders_.size() || otherUserData == 0 ||
        otherUserData > colliders_.size())
        return false;
    ColliderEntry& trigger = colliders_[triggerUserData - 1];
    ColliderEntry& other = colliders_[otherUserData - 1];
    return trigger.component != nullptr && other.component != nullptr && HearsStays(trigger, other);
}

bool PhysicsSystem::HearsStays(ColliderEntry& trigger, ColliderEntry& other) const {
    return ((CallsOf(trigger) | CallsOf(other)) & Component::kTriggerStayCall) != 0;
}

void PhysicsSystem::OnTrigger(const TriggerEvent& e) {
    // Poses first, so handlers read where things are after this step.
    if (!pulledThisStep_) {
        PullTransforms();
        pulledThisStep_ = true;
    }
    // Two pieces of static scenery never report to each other: a body must take part.
    if (e.triggerBody.IsNull() && e.otherBody.IsNull())
        return;
    Collider* trigger = ColliderFromUserData(e.triggerUserData);
    Collider* other = ColliderFromUserData(e.otherUserData);
    if (trigger == nullptr || other == nullptr)
        return;
    uint32_t ts = static_cast<uint32_t>(e.triggerUserData - 1);
    uint32_t os = static_cast<uint32_t>(e.otherUserData - 1);
    // Most overlaps have nobody who listens to their stays (only the tube's volume does).
    if (e.phase == TriggerPhase::Stay && !HearsStays(colliders_[ts], colliders_[os]))
        return;
    Rigidbody* triggerBody = BodyComponentOf(colliders_[ts]);
    Rigidbody* otherBody = BodyComponentOf(colliders_[os]);
    auto& mine = touching_[ts];
    // Looked up on the side with fewer partners: a compartment may hold thousands of beads, a
    // bead touches a volume or two.
    const auto& theirs = touching_[os];
    const bool known = mine.size() <= theirs.size()
                           ? std::find(mine.begin(), mine.end(), os) != mine.end()
                           : std::find(theirs.begin(), theirs.end(), ts) != theirs.end();
    switch (e.phase) {
        case TriggerPhase::Enter:
            if (known)
                return;
            mine.push_back(os);
            touching_[os].push_back(ts);
            ForEachReceiver(Component::kTriggerEnterCall, ts, *trigger, triggerBody,
                            [&](Component& r) { r.OnTriggerEnter(*other); });
            ForEachReceiver(Component::kTriggerEnterCall, os, *other, otherBody,
                            [&](Component& r) { r.OnTriggerEnter(*trigger); });
            break;
        case TriggerPhase::Stay:
            if (!known)
                return;
            ForEachReceiver(Component::kTriggerStayCall, ts, *trigger, triggerBody,
                            [&](Component& r) { r.OnTriggerStay(*other); });
            ForEachReceiver(Component::kTriggerStayCall, os, *other, otherBody,
                            [&](Component& r) { r.OnTriggerStay(*trigger); });
            break;
        case TriggerPhase::Leave: {
            if (!known)
                return;
            std::erase(mine, os);
            std::erase(touching_[os], ts);
            ForEachReceiver(Component::kTriggerExitCall, ts, *trigger, triggerBody,
                            [&](Component& r) { r.OnTriggerExit(*other); });
            ForEachReceiver(Component::kTriggerExitCall, os, *other, otherBody,
                            [&](Component& r) { r.OnTriggerExit(*trigger); });
            break;
        }
    }
}

void PhysicsSystem::OnContactEnter(const ContactEvent& e) {
    if (!pulledThisStep_) {
        PullTransforms();
        pulledThisStep_ = true;
    }
    Collider* a = ColliderFromUserData(e.userDataA);
    Collider* b = ColliderFromUserData(e.userDataB);
    if (a == nullptr || b == nullptr)
        return;
    Rigidbody* bodyA = BodyComponentOf(colliders_[e.userDataA - 1]);
    Rigidbody* bodyB = BodyComponentOf(colliders_[e.userDataB - 1]);
    Collision forA{b, e.relativeVelocity};
    Collision forB{a, -e.relativeVelocity};
    ForEachReceiver(Component::kCollisionEnterCall, static_cast<uint32_t>(e.userDataA - 1), *a,
                    bodyA, [&](Component& r) { r.OnCollisionEnter(forA); });
    if (ColliderFromUserData(e.userDataB) == b) {
        ForEachReceiver(Component::kCollisionEnterCall, static_cast<uint32_t>(e.userDataB - 1), *b,
                        bodyB, [&](Component& r) { r.OnCollisionEnter(forB); });
    }
}

}  // namespace engine
