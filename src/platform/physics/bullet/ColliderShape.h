#pragma once

#include <memory>
#include <vector>

#include <LinearMath/btTransform.h>

#include "platform/core/Math.h"
#include "platform/physics/ShapeDesc.h"

class btCollisionShape;
class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

namespace engine {

/// The Bullet shapes of one collider, built from its description at its object's scale, and
/// owned here. A body made of several colliders puts their leaves into one compound of its own.
class ColliderShape {
public:
    /// One non-compound piece and its pose in the collider's frame.
    struct Leaf {
        btCollisionShape* shape = nullptr;
        btTransform pose = btTransform::getIdentity();
        /// Rough volume in cubic world units, to share a body's mass between its pieces.
        float volume = 0;
        /// Radius of a sphere about the piece's origin that fits inside it, world units.
        float innerRadius = 0;
    };

    /// Builds `desc` (which ShapeProblem accepts) scaled by `scale`, with collision `margin`.
    ColliderShape(const ShapeDesc& desc, Vec3 scale, float margin);
    ~ColliderShape();
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;

    /// The whole shape, for a collider that is a collision object of its own.
    [[nodiscard]] btCollisionShape& Root() const { return *root_; }
    /// The non-compound pieces, in order.
    [[nodiscard]] const std::vector<Leaf>& Leaves() const { return leaves_; }
    /// True when the root is a single piece at the collider's origin.
    [[nodiscard]] bool IsSinglePiece() const;
    /// True for a triangle mesh.
    [[nodiscard]] bool IsMesh() const { return mesh_ != nullptr; }
    /// Rough volume of all pieces in cubic world units.
    [[nodiscard]] float Volume() const;
    /// The smallest inner radius of the pieces, world units: a sphere that fits inside each.
    [[nodiscard]] float InnerRadius() const;
    /// Marks every Bullet shape with the layer matrix, the collider's layer and its slot, which
    /// the filter of compound pieces reads.
    void Tag(void* layerMatrix, int layer, int colliderSlot);

private:
    btCollisionShape* Build(const ShapeDesc& desc, Vec3 scale, float margin,
                            const btTransform& pose);
    btCollisionShape* BuildConvex(const ShapeDesc& desc, Vec3 scale, float margin);
    btCollisionShape* BuildMesh(const ShapeDesc& desc, Vec3 scale, float margin);
    btCollisionShape* BuildCompound(const ShapeDesc& desc, Vec3 scale, float margin,
                                    const btTransform& pose);
    template <class Shape, class... Args>
    Shape* Own(Args&&... args);

    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<Leaf> leaves_;
    btCollisionShape* root_ = nullptr;
    std::vector<float> meshVertices_;
    std::vector<int> meshIndices_;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
    std::unique_ptr<btTriangleInfoMap> meshEdges_;
};

}  // namespace engine
