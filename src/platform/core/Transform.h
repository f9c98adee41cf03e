#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

class Object;

/// The marks of one scene's transform changes: every change of a transform's local values or
/// parent takes the next one.
class TransformClock {
public:
    /// A mark of this moment, for `Transform::ChangedSince` (a setter given the value already
    /// held changes nothing).
    [[nodiscard]] uint64_t Now() const { return now_; }
    /// The latest `Transform::ScaledAt` of any transform of the scene: while it is not after a
    /// mark, no world scale in the scene has changed since.
    [[nodiscard]] uint64_t LastScaled() const { return lastScaled_; }

private:
    friend class Transform;
    uint64_t now_ = 0;
    uint64_t lastScaled_ = 0;
};

/// Placement of an object: local position, rotation and scale relative to its parent, with world
/// getters and setters. Left-handed, y up; Euler angles in degrees.
class Transform {
public:
    Transform(Object& owner, TransformClock& clock) : owner_(&owner), clock_(&clock) {
        clock.lastScaled_ = scaledAt_ = changedAt_;
    }

    [[nodiscard]] Vec3 LocalPosition() const { return localPosition_; }
    [[nodiscard]] Quat LocalRotation() const { return localRotation_; }
    [[nodiscard]] Vec3 LocalScale() const { return localScale_; }
    // A setter that leaves the value as it was (by ==) takes no change mark.
    void SetLocalPosition(Vec3 p) { Store(localPosition_, p); }
    void SetLocalRotation(Quat r) { Store(localRotation_, r.Normalized()); }
    void SetLocalScale(Vec3 s) {
        const bool changed = !(s == localScale_);
        localScale_ = s;
        if (changed) {
            MarkScaled();
            RefreshPlain();
        }
    }
    /// Local rotation as Euler angles in degrees.
    [[nodiscard]] Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { Store(localRotation_, Quat::Euler(degrees)); }

    /// World position, rotation and the product of the scales up the parent chain.
    [[nodiscard]] Vec3 Position() const;
    [[nodiscard]] Quat Rotation() const;
    [[nodiscard]] Vec3 LossyScale() const;
    [[nodiscard]] Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }

    /// Turns by Euler angles in degrees, about the local axes (`worldSpace` false) or the world's.
    void Rotate(Vec3 degrees, bool worldSpace = false);
    /// Moves by an offset in world units.
    void Translate(Vec3 worldOffset) { SetPosition(Position() + worldOffset); }

    /// World matrix (translation, rotation, scale up the chain).
    [[nodiscard]] Mat4 LocalToWorld() const;
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;

    [[nodiscard]] Object& GetObject() const { return *owner_; }
    [[nodiscard]] Transform* Parent() const;

    /// Whether this transform or one above it changed its local values or its parent after
    /// `mark` (from its scene's `TransformClock::Now`): if not, every world value reads as it did
    /// then. A walk up the parents comparing marks, far cheaper than the world values themselves.
    [[nodiscard]] bool ChangedSince(uint64_t mark) const;
    /// Whether this transform sits at its parent's origin, unturned and unscaled (its world
    /// placement is its parent's).
    [[nodiscard]] bool IsPlain() const { return plain_; }
    /// The mark of this transform's own last change (local values or parent), not its parents'.
    [[nodiscard]] uint64_t ChangedAt() const { return changedAt_; }
    /// The mark of this transform's own last change of local scale or parent.
    [[nodiscard]] uint64_t ScaledAt() const { return scaledAt_; }

private:
    friend class Object;
    void MarkChanged() { changedAt_ = ++clock_->now_; }
    void MarkScaled() { clock_->lastScaled_ = scaledAt_ = changedAt_ = ++clock_->now_; }
    template <class T>
    void Store(T& field, T value) {
        const bool changed = !(value == field);
        field = value;  // kept even when equal: the sign of a zero
        if (changed) {
            MarkChanged();
            RefreshPlain();
        }
    }
    void RefreshPlain() {
        plain_ = localPosition_ == Vec3{} && localRotation_ == Quat{} && localScale_ == Vec3::One();
    }

    Object* owner_;
    TransformClock* clock_;
    uint64_t changedAt_ = ++clock_->now_;
    uint64_t scaledAt_ = 0;
    bool plain_ = true;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::One();
};

}  // namespace engine
