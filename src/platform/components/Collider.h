#pragma once

#include <cstdint>
#include <memory>

#include "platform/assets/Mesh.h"
#include "platform/core/Math.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

class Rigidbody;

/// A collision shape on its object, following the object's world scale. Belongs to the nearest
/// Rigidbody on its object or above it; without one it is static. A trigger reports
/// enter/stay/leave to the components of its object (and of the other collider's object and
/// body) instead of pushing.
class Collider : public Component {
public:
    /// The name references use for "any collider".
    static constexpr std::string_view kClassName = "Collider";
    bool isTrigger = false;
    /// Offset of the shape's centre in the object's local space.
    Vec3 center{};
    float friction = 0.5f;
    float bounciness = 0;
    /// Resistance to rolling (world units), so round beads come to rest.
    float rollingFriction = 0;

    /// The body this collider moves with, or nullptr for a static collider.
    [[nodiscard]] Rigidbody* AttachedRigidbody() const;

    Collider() = default;
    Collider(const Collider&) = default;
    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }

    /// The physics layer's collider id (0 when not in the world).
    uint64_t colliderId = 0;

protected:
    template <class T>
    static void DescribeCommon(FieldList<T>& f) {
        f.Field("isTrigger", &T::isTrigger)
            .Field("center", &T::center, Range{-1e5, 1e5})
            .Field("friction", &T::friction, Range{0, 10})
            .Field("bounciness", &T::bounciness, Range{0, 1})
            .Field("rollingFriction", &T::rollingFriction, Range{0, 10});
    }
};

/// A sphere of `radius` (local units) about the centre.
class SphereCollider : public DescribedComponent<SphereCollider, Collider> {
public:
    static constexpr std::string_view kClassName = "SphereCollider";
    static void Describe(FieldList<SphereCollider>& f);
    float radius = 0.5f;
};

/// A box of `size` (local units) about the centre.
class BoxCollider : public DescribedComponent<BoxCollider, Collider> {
public:
    static constexpr std::string_view kClassName = "BoxCollider";
    static void Describe(FieldList<BoxCollider>& f);
    Vec3 size{1, 1, 1};
};

/// A capsule along the local axis `direction` (0 x, 1 y, 2 z), `height` end to end.
class CapsuleCollider : public DescribedComponent<CapsuleCollider, Collider> {
public:
    static constexpr std::string_view kClassName = "CapsuleCollider";
    static void Describe(FieldList<CapsuleCollider>& f);
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
};

/// A cylinder along the local y axis.
class CylinderCollider : public DescribedComponent<CylinderCollider, Collider> {
public:
    static constexpr std::string_view kClassName = "CylinderCollider";
    static void Describe(FieldList<CylinderCollider>& f);
    float radius = 0.5f;
    float height = 1;
};

/// A shape taken from a mesh: its convex hull (`convex`) for moving bodies, or the triangles
/// themselves for static scenery.
class MeshCollider : public DescribedComponent<MeshCollider, Collider> {
public:
    static constexpr std::string_view kClassName = "MeshCollider";
    static void Describe(FieldList<MeshCollider>& f);
    std::shared_ptr<const Mesh> mesh;
    bool convex = true;
};

}  // namespace engine
