#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsPose.h"

namespace engine {

/// The kinds of collision shape a collider can have.
enum class ShapeType : std::uint8_t {
    Sphere,
    Box,
    Capsule,
    Cylinder,
    ConvexHull,
    TriangleMesh,  ///< Static colliders only.
    Compound,
};

struct CompoundPart;

/// The geometry of a collider at scale 1, in the collider's own frame; sizes in world units.
/// Build one with the named constructors; the scale of the owning object is applied separately.
struct ShapeDesc {
    ShapeType type = ShapeType::Sphere;
    /// Sphere, capsule and cylinder radius.
    float radius = 0.5f;
    /// Capsule and cylinder length along their axis, end to end (a capsule's caps included).
    float height = 1;
    /// Capsule and cylinder axis: 0 x, 1 y, 2 z.
    int axis = 1;
    /// Box half size along each local axis.
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    /// Convex hull points, or triangle mesh vertices.
    std::vector<Vec3> points;
    /// Triangle mesh: three indices into `points` per triangle.
    std::vector<std::uint32_t> indices;
    /// Compound: convex parts (or nested compounds) at their poses in the compound's frame.
    std::vector<CompoundPart> parts;

    static ShapeDesc Sphere(float radius);
    static ShapeDesc Box(Vec3 halfExtents);
    static ShapeDesc Capsule(float radius, float height, int axis = 1);
    static ShapeDesc Cylinder(float radius, float height, int axis = 1);
    static ShapeDesc ConvexHull(std::vector<Vec3> points);
    static ShapeDesc TriangleMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    static ShapeDesc Compound(std::vector<CompoundPart> parts);
};

/// One piece of a compound shape.
struct CompoundPart {
    ShapeDesc shape;
    /// Pose of the piece in the compound's frame; its position is scaled with the shape.
    PhysicsPose pose;
};

/// What is wrong with `shape`, or an empty string when it can be built.
[[nodiscard]] std::string ShapeProblem(const ShapeDesc& shape);

}  // namespace engine
