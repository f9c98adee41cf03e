/*
 * Turns a shape description and a scale into Bullet collision shapes, and records a pose, a rough
 * volume and an inner radius for the non-compound ones. The constructor runs Build on the
 * description; Build recurses through BuildCompound for nested parts and hands the rest to
 * BuildConvex or BuildMesh, then appends a leaf. Shapes are created through Own, so shapes_ keeps
 * them alive while the leaves, the compounds and root_ hold plain pointers. A mesh also needs the
 * vertex, index and edge members to stay in place for as long as its shape is used.
 */
#include "platform/physics/bullet/ColliderShape.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/bullet/BulletConvert.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vec3 Abs(Vec3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}
float Component(Vec3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Largest scale across `axis`: the one that stretches a round cross-section.
float AcrossScale(Vec3 scale, int axis) {
    // The remainder wraps round to the two other axes. With scale (1, 3, 2) and axis 1 the result
    // is max(2, 1) = 2.
    return std::max(Component(scale, (axis + 1) % 3), Component(scale, (axis + 2) % 3));
}

// Bullet keeps a box's or cylinder's margin inside its outline; it must stay well under the
// smallest half size.
float InnerMargin(float margin, float smallestHalfSize) {
    return std::min(margin, 0.2f * smallestHalfSize);
}

// Radius of a sphere about the origin inside a convex shape: its least reach along the axes,
// shrunk to what a sphere fits inside a shape with that reach (a corner cut diagonally).
float HullInnerRadius(const std::vector<Vec3>& points, Vec3 scale) {
    // Both corners start at the origin, so a shape lying wholly to one side of it gets a reach of
    // 0 and so a radius of 0. For an octahedron with corners at 1 along the axes the reach is 1
    // and the result 1 / sqrt(3), about 0.577, which is the distance to its faces.
    Vec3 low{}, high{};
    for (const Vec3& point : points) {
        const Vec3 p = point.Scale(scale);
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const float reach = std::min({-low.x, -low.y, -low.z, high.x, high.y, high.z});
    return std::max(0.0f, reach) / std::sqrt(3.0f);
}

float AabbVolume(const btCollisionShape& shape) {
    btVector3 low, high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    return size.x() * size.y() * size.z();
}

}  // namespace

template <class Shape, class... Args>
Shape* ColliderShape::Own(Args&&... args) {
    auto shape = std::make_unique<Shape>(std::forward<Args>(args)...);
    Shape* raw = shape.get();
    // The vector may move its unique_ptrs when it grows, but the shapes stay where they are, so
    // pointers handed out earlier remain valid.
    shapes_.push_back(std::move(shape));
    return raw;
}

ColliderShape::ColliderShape(const ShapeDesc& desc, Vec3 scale, float margin) {
    // The signs of the scale are dropped first, so (-2, 1, 1) builds the same shapes as (2, 1, 1)
    // and no radius or half size turns negative through it.
    root_ = Build(desc, Abs(scale), margin, btTransform::getIdentity());
}

ColliderShape::~ColliderShape() = default;

bool ColliderShape::IsSinglePiece() const {
    // A compound holding one part also has one leaf, but its root is the compound, so the second
    // test turns it down.
    return leaves_.size() == 1 && leaves_[0].shape == root_;
}

float ColliderShape::InnerRadius() const {
    // A compound without parts has no leaves and gives 0.
    float radius = leaves_.empty() ? 0.0f : leaves_[0].innerRadius;
    for (const Leaf& leaf : leaves_) {
        radius = std::min(radius, leaf.innerRadius);
    }
    return radius;
}

float ColliderShape::Volume() const {
    float volume = 0;
    for (const Leaf& leaf : leaves_) {
        volume += leaf.volume;
    }
    return volume;
}

void ColliderShape::Tag(void* layerMatrix, int layer, int colliderSlot) {
    for (const auto& shape : shapes_) {
        shape->setUserPointer(layerMatrix);
        shape->setUserIndex(layer);
        shape->setUserIndex2(colliderSlot);
    }
}

btCollisionShape* ColliderShape::Build(const ShapeDesc& desc, Vec3 scale, float margin,
                                       const btTransform& pose) {
    if (desc.type == ShapeType::Compound) {
        return BuildCompound(desc, scale, margin, pose);
    }
    btCollisionShape* shape = desc.type == ShapeType::TriangleMesh
                                  ? BuildMesh(desc, scale, margin)
                                  : BuildConvex(desc, scale, margin);
    Leaf leaf{shape, pose, 0, 0};
    switch (desc.type) {
        case ShapeType::Sphere: {
            const float r = desc.radius * std::max({scale.x, scale.y, scale.z});
            leaf.volume = 4.0f / 3.0f * kPi * r * r * r;
            leaf.innerRadius = r;
            break;
        }
        case ShapeType::Box: {
            leaf.volume = AabbVolume(*shape);
            const Vec3 half = desc.halfExtents.Scale(scale);
            leaf.innerRadius = std::min({half.x, half.y, half.z});
            break;
        }
        case ShapeType::Cylinder:
            // The box round a cylinder is 2r by 2r by h, and pi / 4 of it is the cylinder's own pi
            // * r * r * h.
            leaf.volume = AabbVolume(*shape) * kPi / 4;
            leaf.innerRadius = std::min(desc.radius * AcrossScale(scale, desc.axis),
                                        0.5f * desc.height * Component(scale, desc.axis));
            break;
        case ShapeType::Capsule:
            leaf.volume = 0.5f * AabbVolume(*shape);
            leaf.innerRadius = desc.radius * AcrossScale(scale, desc.axis);
            break;
        default:
            // Hulls and meshes share this estimate of half their bounding box; for both, the
            // points hold the vertices.
            leaf.volume = 0.5f * AabbVolume(*shape);
            leaf.innerRadius = HullInnerRadius(desc.points, scale);
            break;
    }
    leaves_.push_back(leaf);
    return shape;
}

btCollisionShape* ColliderShape::BuildConvex(const ShapeDesc& desc, Vec3 scale, float margin) {
    switch (desc.type) {
        case ShapeType::Sphere:
            return Own<btSphereShape>(desc.radius * std::max({scale.x, scale.y, scale.z}));
        case ShapeType::Box: {
            const Vec3 half = desc.halfExtents.Scale(scale);
            auto* box = Own<btBoxShape>(ToBullet(half));
            box->setMargin(InnerMargin(margin, std::min({half.x, half.y, half.z})));
            return box;
        }
        case ShapeType::Capsule: {
            const float r = desc.radius * AcrossScale(scale, desc.axis);
            // The height includes both round caps, while Bullet takes the distance between the cap
            // centres: height 3 and radius 0.5 give 2. A height below the diameter gives 0, which
            // is a sphere.
            const float length = std::max(0.0f, desc.height * Component(scale, desc.axis) - 2 * r);
            if (desc.axis == 0) {
                return Own<btCapsuleShapeX>(r, length);
            }
            if (desc.axis == 2) {
                return Own<btCapsuleShapeZ>(r, length);
            }
            return Own<btCapsuleShape>(r, length);
        }
        case ShapeType::Cylinder: {
            const float r = desc.radius * AcrossScale(scale, desc.axis);
            const float half = 0.5f * desc.height * Component(scale, desc.axis);
            btConvexInternalShape* cylinder = nullptr;
            if (desc.axis == 0) {
                cylinder = Own<btCylinderShapeX>(btVector3(half, r, r));
            } else if (desc.axis == 2) {
                cylinder = Own<btCylinderShapeZ>(btVector3(r, r, half));
            } else {
                cylinder = Own<btCylinderShape>(btVector3(r, half, r));
            }
            // GJK needs a cylinder's margin to be a fair share of its size: with the world's
            // small margin it reports a cylinder resting on a box as sinking into it.
            cylinder->setMargin(0.2f * std::min(r, half));
            return cylinder;
        }
        default: {
            auto* hull = Own<btConvexHullShape>();
            for (const Vec3& point : desc.points) {
                // Passing false puts off the bounding box update, which recalcLocalAabb then does
                // once for all points.
                hull->addPoint(ToBullet(point.Scale(scale)), false);
            }
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            hull->setMargin(margin);
            return hull;
        }
    }
}

btCollisionShape* ColliderShape::BuildMesh(const ShapeDesc& desc, Vec3 scale, float margin) {
    meshVertices_.reserve(desc.points.size() * 3);
    for (const Vec3& point : desc.points) {
        const Vec3 p = point.Scale(scale);
        meshVertices_.insert(meshVertices_.end(), {p.x, p.y, p.z});
    }
    meshIndices_.assign(desc.indices.begin(), desc.indices.end());
    // Bullet's vertex array keeps these pointers and copies nothing, so both vectors must be full
    // before it is made and must not grow afterwards. 12 indices make 4 triangles.
    mesh_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(meshIndices_.size() / 3), meshIndices_.data(), 3 * int{sizeof(int)},
        static_cast<int>(desc.points.size()), meshVertices_.data(), 3 * int{sizeof(float)});
    auto* shape = Own<btBvhTriangleMeshShape>(mesh_.get(), true, true);
    shape->setMargin(margin);
    // Smooths contacts on edges shared by two triangles, so balls roll over them without bumps.
    meshEdges_ = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape, meshEdges_.get());
    return shape;
}

btCollisionShape* ColliderShape::BuildCompound(const ShapeDesc& desc, Vec3 scale, float margin,
                                               const btTransform& pose) {
    auto* compound = Own<btCompoundShape>(true, static_cast<int>(desc.parts.size()));
    for (const CompoundPart& part : desc.parts) {
        const PhysicsPose scaled{part.pose.position.Scale(scale), part.pose.rotation.Normalized()};
        const btTransform local = ToBullet(scaled);
        // The child is placed in the compound by its local pose, while its leaf gets the pose in
        // the collider's frame: with no rotation, a part at x = 1 inside a compound at x = 2
        // yields a leaf at x = 3.
        compound->addChildShape(local, Build(part.shape, scale, margin, pose * local));
    }
    return compound;
}

}  // namespace engine
