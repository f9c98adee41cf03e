/*
 * Works out world values on demand by walking up the parents, so nothing needs refreshing when a
 * parent moves, and a read costs more the deeper the object sits. World setters convert to the
 * parent's space and write through `Store`, which takes a change mark if the local value differs.
 */
#include "platform/core/Transform.h"

#include "platform/core/Object.h"

namespace engine {

Transform* Transform::Parent() const {
    Object* p = owner_->Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vec3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::Rotation() const {
    const Transform* p = Parent();
    return p ? p->Rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? p->LossyScale().Scale(localScale_) : localScale_;
}

bool Transform::ChangedSince(uint64_t mark) const {
    for (const Transform* t = this; t != nullptr; t = t->Parent()) {
        // Strictly after: with `Now` at 10 the next change is marked 11, while one marked 10 had
        // already happened.
        if (t->changedAt_ > mark)
            return true;
    }
    return false;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = Parent();
    Store(localPosition_, p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    const Transform* p = Parent();
    // Takes the parent's turn off on the left, where `Rotation` puts it on, and normalises so that
    // rounding doesn't build up.
    Store(localRotation_, (p ? p->Rotation().Inverse() * world : world).Normalized());
}

void Transform::Rotate(Vec3 degrees, bool worldSpace) {
    Quat q = Quat::Euler(degrees);
    if (worldSpace) {
        SetRotation(q * Rotation());
    } else {
        Store(localRotation_, (localRotation_ * q).Normalized());
    }
}

Mat4 Transform::LocalToWorld() const {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    const Transform* p = Parent();
    return p ? p->LocalToWorld() * local : local;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * local.Scale(localScale_);
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(p) : p;
}

// Undoes `TransformPoint` from the topmost parent down: take off the position, turn back, divide
// by the scale. Without a parent or a turn, at x position 1 and scale 2, local x 3 maps to 7 and
// comes back as (7 - 1) / 2. An axis scaled to 0 gives 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* parent = Parent();
    Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vec3 v = localRotation_.Inverse() * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

}  // namespace engine
