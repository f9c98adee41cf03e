#include "platform/components/PhysicsSystem.h"

#include <algorithm>

#include "platform/components/Collider.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace engine {

namespace {

PhysicsPose WorldPose(const Transform& t) {
    return {t.Position(), t.Rotation()};
}

template <class Fn>
void ForEachReceiver(Collider& c, Fn&& fn) {
    auto callAll = [&](Object& o) {
        size_t n = o.ComponentCount();
        for (size_t i = 0; i < n && i < o.ComponentCount(); ++i) {
            Component& comp = o.ComponentAt(i);
            if (comp.IsActiveAndEnabled())
                fn(comp);
        }
    };
    Object& own = c.GetObject();
    callAll(own);
    if (Rigidbody* rb = c.AttachedRigidbody(); rb != nullptr && &rb->GetObject() != &own) {
        callAll(rb->GetObject());
    }
}

}  // namespace

PhysicsSettings PhysicsSystem::DefaultSettings() {
    PhysicsSettings s;
    s.gravity = {0, -100, 0};
    s.expectedBodies = 1024;
    return s;
}

PhysicsSystem::PhysicsSystem(Scene& scene, const PhysicsSettings& settings)
    : scene_(scene), world_(settings) {}

PhysicsSystem::~PhysicsSystem() = default;

Collider* PhysicsSystem::ColliderFromUserData(uint64_t userData) const {
    if (userData == 0 || userData > colliders_.size())
        return nullptr;
    return colliders_[userData - 1].component.Get();
}

BodyId PhysicsSystem::BodyOf(const Rigidbody& rb) const {
    if (rb.bodyId == 0 || rb.bodyId > bodies_.size())
        return {};
    return bodies_[rb.bodyId - 1].id;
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
    uint32_t slot;
    if (!freeBodySlots_.empty()) {
        slot = freeBodySlots_.back();
        freeBodySlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(bodies_.size());
        bodies_.push_back({});
    }
    d.userData = slot + 1;
    BodyId id = world_.CreateBody(d);
    bodies_[slot] = {Handle<Rigidbody>(&rb), id, d.pose};
    rb.bodyId = slot + 1;
    ReattachCollidersBelow(rb);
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
    // Its colliders go with it: end their overlaps now, while their components still live.
    for (auto& entry : colliders_) {
        if (entry.body == bodies_[slot].id && entry.component)
            RemoveCollider(*entry.component);
    }
    world_.DestroyBody(bodies_[slot].id);
    bodies_[slot] = {};
    freeBodySlots_.push_back(slot);
    rb.bodyId = 0;
    // Colliders below that stay enabled become static ones.
    std::vector<Collider*> found;
    rb.GetObject().GetComponentsInChildren(found);
    for (Collider* c : found) {
        if (c->colliderId == 0 && c->IsActiveAndEnabled())
            AddCollider(*c);
    }
}

ColliderDesc PhysicsSystem::DescribeCollider(Collider& c, Rigidbody* body) {
    ColliderDesc d;
    const Transform& t = c.GetTransform();
    Vec3 scale = t.LossyScale();
    d.scale = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    d.isTrigger = c.isTrigger;
    d.layer = std::clamp(c.GetObject().layer, 0, 31);
    d.material.friction = c.friction;
    d.material.restitution = c.bounciness;
    d.material.rollingFriction = c.rollingFriction;
    Vec3 centerWorld = t.Position() + t.Rotation() * c.center.Scale(scale);
    PhysicsPose world{centerWorld, t.Rotation()};
    if (body != nullptr && body->bodyId != 0) {
        const BodyEntry& b = bodies_[body->bodyId - 1];
        d.body = b.id;
        PhysicsPose bp = WorldPose(body->GetTransform());
        Quat inv = bp.rotation.Inverse();
        d.pose = {inv * (world.position - bp.position), (inv * world.rotation).Normalized()};
    } else {
        d.pose = world;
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
    colliders_[slot] = {Handle<Collider>(&c), id, d.body, d.pose, d.scale};
    c.colliderId = slot + 1;
}

void PhysicsSystem::RemoveCollider(Collider& c) {
    if (c.colliderId == 0)
        return;
    uint32_t slot = static_cast<uint32_t>(c.colliderId - 1);
    c.colliderId = 0;
    // Report the end of every overlap now, while both sides still live.
    std::vector<uint32_t> partners;
    partners.swap(touching_[slot]);
    for (uint32_t p : partners) {
        auto& theirs = touching_[p];
        theirs.erase(std::remove(theirs.begin(), theirs.end(), slot), theirs.end());
        Collider* other = colliders_[p].component.Get();
        if (other == nullptr)
            continue;
        ForEachReceiver(c, [&](Component& r) { r.OnTriggerExit(*other); });
        ForEachReceiver(*other, [&](Component& r) { r.OnTriggerExit(c); });
    }
    world_.DestroyCollider(colliders_[slot].id);
    colliders_[slot] = {};
    // Reused only after the next step, so late events of the world never name a newcomer.
    pendingFreeColliders_.push_back(slot);
}

void PhysicsSystem::PushTransforms() {
    for (auto& b : bodies_) {
        Rigidbody* rb = b.component.Get();
        if (rb == nullptr)
            continue;
        PhysicsPose pose = WorldPose(rb->GetTransform());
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
        Collider* c = e.component.Get();
        if (c == nullptr)
            continue;
        const Transform& t = c->GetTransform();
        Vec3 scale = t.LossyScale();
        scale = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
        if (!(scale == e.lastScale)) {
            world_.SetColliderScale(e.id, scale);
            e.lastScale = scale;
        }
        Vec3 centerWorld = t.Position() + t.Rotation() * c->center.Scale(scale);
        PhysicsPose pose{centerWorld, t.Rotation()};
        if (!e.body.IsNull()) {
            Rigidbody* rb = c->AttachedRigidbody();
            if (rb == nullptr)
                continue;
            if (&rb->GetObject() == &c->GetObject() && c->center == Vec3{})
                continue;
            PhysicsPose bp = WorldPose(rb->GetTransform());
            Quat inv = bp.rotation.Inverse();
            pose = {inv * (pose.position - bp.position), (inv * pose.rotation).Normalized()};
        }
        if (!(pose == e.lastPose)) {
            world_.SetColliderPose(e.id, pose);
            e.lastPose = pose;
        }
    }
}

void PhysicsSystem::PullTransforms() {
    for (auto& b : bodies_) {
        Rigidbody* rb = b.component.Get();
        if (rb == nullptr || rb->isKinematic || world_.IsSleeping(b.id))
            continue;
        PhysicsPose pose = world_.GetPose(b.id);
        Transform& t = rb->GetTransform();
        t.SetPosition(pose.position);
        t.SetRotation(pose.rotation);
        b.lastPose = WorldPose(t);
    }
}

void PhysicsSystem::Step(float /*seconds*/) {
    PushTransforms();
    pulledThisStep_ = false;
    world_.Step(this);
    if (!pulledThisStep_)
        PullTransforms();
    pulledThisStep_ = false;
    freeColliderSlots_.insert(freeColliderSlots_.end(), pendingFreeColliders_.begin(),
                              pendingFreeColliders_.end());
    pendingFreeColliders_.clear();
}

void PhysicsSystem::OnTrigger(const TriggerEvent& e) {
    // Poses first, so handlers read where things are after this step.
    if (!pulledThisStep_) {
        PullTransforms();
        pulledThisStep_ = true;
    }
    // Two pieces of static scenery never report to each other: a body must take part.
    if (e.triggerBody.IsNull() && e.otherBody.IsNull()) return;
    Collider* trigger = ColliderFromUserData(e.triggerUserData);
    Collider* other = ColliderFromUserData(e.otherUserData);
    if (trigger == nullptr || other == nullptr)
        return;
    uint32_t ts = static_cast<uint32_t>(e.triggerUserData - 1);
    uint32_t os = static_cast<uint32_t>(e.otherUserData - 1);
    auto& mine = touching_[ts];
    bool known = std::find(mine.begin(), mine.end(), os) != mine.end();
    switch (e.phase) {
        case TriggerPhase::Enter:
            if (known)
                return;
            mine.push_back(os);
            touching_[os].push_back(ts);
            ForEachReceiver(*trigger, [&](Component& r) { r.OnTriggerEnter(*other); });
            ForEachReceiver(*other, [&](Component& r) { r.OnTriggerEnter(*trigger); });
            break;
        case TriggerPhase::Stay:
            if (!known)
                return;
            ForEachReceiver(*trigger, [&](Component& r) { r.OnTriggerStay(*other); });
            ForEachReceiver(*other, [&](Component& r) { r.OnTriggerStay(*trigger); });
            break;
        case TriggerPhase::Leave: {
            if (!known)
                return;
            mine.erase(std::remove(mine.begin(), mine.end(), os), mine.end());
            auto& theirs = touching_[os];
            theirs.erase(std::remove(theirs.begin(), theirs.end(), ts), theirs.end());
            ForEachReceiver(*trigger, [&](Component& r) { r.OnTriggerExit(*other); });
            ForEachReceiver(*other, [&](Component& r) { r.OnTriggerExit(*trigger); });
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
    Collision forA{b, e.relativeVelocity};
    Collision forB{a, -e.relativeVelocity};
    ForEachReceiver(*a, [&](Component& r) { r.OnCollisionEnter(forA); });
    if (ColliderFromUserData(e.userDataB) == b) {
        ForEachReceiver(*b, [&](Component& r) { r.OnCollisionEnter(forB); });
    }
}

}  // namespace engine
