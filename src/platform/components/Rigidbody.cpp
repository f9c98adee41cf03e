/*
 * Connects rigid bodies and colliders to their scene's physics system. Enabling a component hands
 * it to the system and disabling takes it out, while the destructors cover a teardown without a
 * disable. The velocity, force and setting calls share one pattern: a non-zero bodyId leads to the
 * system, whose BodyOf gives the id that its World expects. Settings such as mass also live in the
 * component's fields and so persist while there is no body, whereas velocities and forces given
 * then are dropped.
 */
#include "platform/components/Rigidbody.h"

#include "platform/components/Collider.h"
#include "platform/components/Physics.h"
#include "platform/components/PhysicsSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace engine {

// Listed in the order of the enumerators, so index 2 is Impulse just as the enumerator's value is
// 2; a new mode needs its name at the matching position.
template <>
const std::vector<std::string_view>& EnumInfo<ForceMode>::Names() {
    static const std::vector<std::string_view> names{"Force", "Acceleration", "Impulse",
                                                     "VelocityChange"};
    return names;
}
template <>
std::string_view EnumInfo<ForceMode>::TypeName() {
    return "ForceMode";
}

template <>
const std::vector<std::string_view>& EnumInfo<CollisionDetectionMode>::Names() {
    static const std::vector<std::string_view> names{"Discrete", "Continuous"};
    return names;
}
template <>
std::string_view EnumInfo<CollisionDetectionMode>::TypeName() {
    return "CollisionDetectionMode";
}

namespace {
// Needs a component that has an object, since the scene is reached through it. The result is null
// when the scene has no such service, so callers test it before use.
PhysicsSystem* SystemOf(const Component& c) {
    return c.GetScene().GetService<PhysicsSystem>();
}
}  // namespace

void Rigidbody::Describe(FieldList<Rigidbody>& f) {
    f.Field("mass", &Rigidbody::mass, Range{1e-6, 1e6})
        .Field("drag", &Rigidbody::drag, Range{0, 1e4})
        .Field("angularDrag", &Rigidbody::angularDrag, Range{0, 1e4})
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
}

// HasObject is asked before SystemOf because a component never added to an object has no scene to
// look in.
Rigidbody::~Rigidbody() {
    // Torn down without a disable call (the scene's end): the physics system lets go of it.
    if (bodyId != 0 && HasObject()) {
        if (auto* s = SystemOf(*this))
            s->Forget(*this);
    }
}

void Rigidbody::OnEnable() {
    if (auto* s = SystemOf(*this))
        s->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* s = SystemOf(*this))
        s->RemoveBody(*this);
}

// Reads zero while the body is not in the world, which a caller cannot tell from a body at rest.
Vec3 Rigidbody::Velocity() const {
    PhysicsSystem* s = bodyId ? SystemOf(*this) : nullptr;
    return s ? s->World().GetVelocity(s->BodyOf(*this)) : Vec3{};
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (PhysicsSystem* s = bodyId ? SystemOf(*this) : nullptr)
        s->World().SetVelocity(s->BodyOf(*this), v);
}

Vec3 Rigidbody::AngularVelocity() const {
    PhysicsSystem* s = bodyId ? SystemOf(*this) : nullptr;
    return s ? s->World().GetAngularVelocity(s->BodyOf(*this)) : Vec3{};
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (PhysicsSystem* s = bodyId ? SystemOf(*this) : nullptr) {
        s->World().SetAngularVelocity(s->BodyOf(*this), w);
    }
}

// Kinematic bodies ignore forces. The two modes that disregard mass are turned into the other two
// by multiplying with mass: for mass 2, an acceleration of 3 goes in as a force of 6, and a
// velocity change of 3 as an impulse of 6.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    PhysicsSystem* s = bodyId ? SystemOf(*this) : nullptr;
    if (s == nullptr || isKinematic)
        return;
    BodyId id = s->BodyOf(*this);
    switch (mode) {
        case ForceMode::Force:
            s->World().AddForce(id, force);
            break;
        case ForceMode::Acceleration:
            s->World().AddForce(id, force * mass);
            break;
        case ForceMode::Impulse:
            s->World().AddImpulse(id, force);
            break;
        case ForceMode::VelocityChange:
            s->World().AddImpulse(id, force * mass);
            break;
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    PhysicsSystem* s = bodyId ? SystemOf(*this) : nullptr;
    if (s == nullptr || isKinematic)
        return;
    BodyId id = s->BodyOf(*this);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        s->World().AddTorque(id, torque);
    } else {
        // An instant spin change: treat the torque as one step's worth.
        s->World().SetAngularVelocity(id, s->World().GetAngularVelocity(id) + torque);
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Compared with the field, not with the world: a call that matches the field returns before
    // the world is told.
    if (isKinematic == kinematic)
        return;
    isKinematic = kinematic;
    if (PhysicsSystem* s = bodyId ? SystemOf(*this) : nullptr) {
        s->World().SetKinematic(s->BodyOf(*this), kinematic);
    }
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity = use;
    if (PhysicsSystem* s = bodyId ? SystemOf(*this) : nullptr) {
        s->World().SetUseGravity(s->BodyOf(*this), use);
    }
}

void Rigidbody::SetMass(float m) {
    // Written as a negation so that NaN is refused along with zero and negative values; the field
    // and the world then both keep the old mass.
    if (!(m > 0))
        return;
    mass = m;
    if (PhysicsSystem* s = bodyId ? SystemOf(*this) : nullptr)
        s->World().SetMass(s->BodyOf(*this), m);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetectionMode = mode;
    if (PhysicsSystem* s = bodyId ? SystemOf(*this) : nullptr) {
        s->World().SetContinuousCollision(s->BodyOf(*this),
                                          mode == CollisionDetectionMode::Continuous);
    }
}

void Rigidbody::WakeUp() {
    if (PhysicsSystem* s = bodyId ? SystemOf(*this) : nullptr)
        s->World().WakeUp(s->BodyOf(*this));
}

bool Rigidbody::IsSleeping() const {
    PhysicsSystem* s = bodyId ? SystemOf(*this) : nullptr;
    return s ? s->World().IsSleeping(s->BodyOf(*this)) : false;
}

void SphereCollider::Describe(FieldList<SphereCollider>& f) {
    DescribeCommon(f);
    f.Field("radius", &SphereCollider::radius, Range{0, 1e4});
}

void BoxCollider::Describe(FieldList<BoxCollider>& f) {
    DescribeCommon(f);
    f.Field("size", &BoxCollider::size, Range{0, 1e4});
}

void CapsuleCollider::Describe(FieldList<CapsuleCollider>& f) {
    DescribeCommon(f);
    f.Field("radius", &CapsuleCollider::radius, Range{0, 1e4})
        .Field("height", &CapsuleCollider::height, Range{0, 1e4})
        .Field("direction", &CapsuleCollider::direction, Range{0, 2});
}

void CylinderCollider::Describe(FieldList<CylinderCollider>& f) {
    DescribeCommon(f);
    f.Field("radius", &CylinderCollider::radius, Range{0, 1e4})
        .Field("height", &CylinderCollider::height, Range{0, 1e4});
}

void MeshCollider::Describe(FieldList<MeshCollider>& f) {
    DescribeCommon(f);
    f.Field("mesh", &MeshCollider::mesh).Field("convex", &MeshCollider::convex);
}

// The nearest enabled body wins, starting at the collider's own object and climbing through its
// parents. A disabled body does not end the climb: with one on the parent and an enabled one on
// the grandparent, the grandparent's is returned.
Rigidbody* Collider::AttachedRigidbody() const {
    for (Object* o = &GetObject(); o != nullptr; o = o->Parent()) {
        if (auto* rb = o->GetComponent<Rigidbody>(); rb != nullptr && rb->Enabled())
            return rb;
    }
    return nullptr;
}

Collider::~Collider() {
    if (colliderId != 0 && HasObject()) {
        if (auto* s = SystemOf(*this))
            s->Forget(*this);
    }
}

void Collider::OnEnable() {
    if (auto* s = SystemOf(*this))
        s->AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* s = SystemOf(*this))
        s->RemoveCollider(*this);
}

namespace Physics {
void SetGravity(Scene& scene, Vec3 gravity) {
    if (auto* s = scene.GetService<PhysicsSystem>())
        s->World().SetGravity(gravity);
}
Vec3 Gravity(const Scene& scene) {
    auto* s = scene.GetService<PhysicsSystem>();
    // Without a physics system the caller still gets a fixed downward vector rather than zero.
    return s ? s->World().Gravity() : Vec3{0, -100, 0};
}
// The world is told whether two layers collide, the opposite of ignore, so the flag is inverted:
// ignore true passes false.
void IgnoreLayerCollision(Scene& scene, int a, int b, bool ignore) {
    if (auto* s = scene.GetService<PhysicsSystem>())
        s->World().SetLayerCollision(a, b, !ignore);
}
}  // namespace Physics

}  // namespace engine
