/*
 * Builds descriptions of collision shapes and explains in words what makes one unusable. The
 * factories only set the type and the fields that go with it; they accept bad values without
 * complaint, so a description has to go through ShapeProblem to be checked. ShapeProblem picks the
 * checks by type and returns the first problem found, or an empty string when there is none.
 * Compounds recurse: each part's pose is checked, then its shape goes back through ShapeProblem.
 */
#include "platform/physics/ShapeDesc.h"

#include <cmath>
#include <sstream>

namespace engine {

ShapeDesc ShapeDesc::Sphere(float radius) {
    ShapeDesc shape;
    shape.type = ShapeType::Sphere;
    shape.radius = radius;
    return shape;
}

ShapeDesc ShapeDesc::Box(Vec3 halfExtents) {
    ShapeDesc shape;
    shape.type = ShapeType::Box;
    shape.halfExtents = halfExtents;
    return shape;
}

ShapeDesc ShapeDesc::Capsule(float radius, float height, int axis) {
    ShapeDesc shape;
    shape.type = ShapeType::Capsule;
    shape.radius = radius;
    shape.height = height;
    shape.axis = axis;
    return shape;
}

// Takes the same three fields as a capsule, so it builds one and overwrites the type.
ShapeDesc ShapeDesc::Cylinder(float radius, float height, int axis) {
    ShapeDesc shape = Capsule(radius, height, axis);
    shape.type = ShapeType::Cylinder;
    return shape;
}

ShapeDesc ShapeDesc::ConvexHull(std::vector<Vec3> points) {
    ShapeDesc shape;
    shape.type = ShapeType::ConvexHull;
    shape.points = std::move(points);
    return shape;
}

// The vertices go into `points`, the field a convex hull also uses; `type` tells the two apart.
ShapeDesc ShapeDesc::TriangleMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    ShapeDesc shape;
    shape.type = ShapeType::TriangleMesh;
    shape.points = std::move(vertices);
    shape.indices = std::move(indices);
    return shape;
}

ShapeDesc ShapeDesc::Compound(std::vector<CompoundPart> parts) {
    ShapeDesc shape;
    shape.type = ShapeType::Compound;
    shape.parts = std::move(parts);
    return shape;
}

namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Positive(const char* what, float value) {
    // Infinity is greater than 0, so the comparison alone would let it through.
    if (std::isfinite(value) && value > 0) {
        return {};
    }
    std::ostringstream out;
    out << what << " must be a positive number, got " << value;
    return out.str();
}

std::string AxisProblem(int axis) {
    return axis >= 0 && axis <= 2
               ? std::string{}
               : "axis must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(axis);
}

std::string PointsProblem(const std::vector<Vec3>& points, const char* what) {
    if (points.empty()) {
        return std::string(what) + " has no points";
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!Finite(points[i])) {
            return std::string(what) + " point " + std::to_string(i) + " is not finite";
        }
    }
    return {};
}

std::string MeshProblem(const ShapeDesc& shape) {
    if (std::string problem = PointsProblem(shape.points, "triangle mesh"); !problem.empty()) {
        return problem;
    }
    // Zero indices need their own test, since 0 % 3 is 0. A count of 7 leaves 1 over and is
    // refused.
    if (shape.indices.empty() || shape.indices.size() % 3 != 0) {
        return "triangle mesh needs three indices per triangle, got " +
               std::to_string(shape.indices.size());
    }
    for (std::size_t i = 0; i < shape.indices.size(); ++i) {
        // Indices count from 0: with 4 vertices, 3 passes and 4 is refused.
        if (shape.indices[i] >= shape.points.size()) {
            return "triangle mesh index " + std::to_string(i) + " is " +
                   std::to_string(shape.indices[i]) + ", past the " +
                   std::to_string(shape.points.size()) + " vertices";
        }
    }
    return {};
}

std::string PartProblem(const CompoundPart& part) {
    const Quat& q = part.pose.rotation;
    // The rotation need not be unit length, only long enough to have a direction: (0, 0, 0, 2)
    // gives a dot of 4 and passes, while all zeros gives 0 and is refused.
    if (!Finite(part.pose.position) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
        !std::isfinite(q.z) || !std::isfinite(q.w) || q.Dot(q) < 1e-12f) {
        return "pose is not a finite placement";
    }
    // Nested compounds also come through here, so a mesh is refused at any depth.
    if (part.shape.type == ShapeType::TriangleMesh) {
        return "a triangle mesh cannot be part of a compound";
    }
    return ShapeProblem(part.shape);
}

std::string CompoundProblem(const ShapeDesc& shape) {
    if (shape.parts.empty()) {
        return "compound has no parts";
    }
    for (std::size_t i = 0; i < shape.parts.size(); ++i) {
        if (std::string problem = PartProblem(shape.parts[i]); !problem.empty()) {
            // Each level adds its own prefix, so a bad sphere inside a nested compound reads like
            // "compound part 1: compound part 0: sphere radius must be ...".
            return "compound part " + std::to_string(i) + ": " + problem;
        }
    }
    return {};
}

}  // namespace

std::string ShapeProblem(const ShapeDesc& shape) {
    switch (shape.type) {
        case ShapeType::Sphere:
            return Positive("sphere radius", shape.radius);
        case ShapeType::Box: {
            std::string problem = Positive("box half extent x", shape.halfExtents.x);
            if (problem.empty()) {
                problem = Positive("box half extent y", shape.halfExtents.y);
            }
            return problem.empty() ? Positive("box half extent z", shape.halfExtents.z) : problem;
        }
        case ShapeType::Capsule: {
            std::string problem = Positive("capsule radius", shape.radius);
            // Zero height passes here, unlike for a cylinder. The axis is looked at only once
            // radius and height are good.
            if (problem.empty() && !(std::isfinite(shape.height) && shape.height >= 0)) {
                problem = "capsule height must be 0 or more";
            }
            return problem.empty() ? AxisProblem(shape.axis) : problem;
        }
        case ShapeType::Cylinder: {
            std::string problem = Positive("cylinder radius", shape.radius);
            if (problem.empty()) {
                problem = Positive("cylinder height", shape.height);
            }
            return problem.empty() ? AxisProblem(shape.axis) : problem;
        }
        case ShapeType::ConvexHull:
            return PointsProblem(shape.points, "convex hull");
        case ShapeType::TriangleMesh:
            return MeshProblem(shape);
        case ShapeType::Compound:
            return CompoundProblem(shape);
    }
    // Reached only when `type` holds a value outside the cases above, such as one cast from a bad
    // integer.
    return "unknown shape type " + std::to_string(static_cast<int>(shape.type));
}

}  // namespace engine
