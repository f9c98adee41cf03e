/*
 * Derives a mesh's axis-aligned box and its signed volume from the stored vertices and indices, in
 * one linear pass each.
 */
#include "platform/mesh/MeshData.h"

namespace engine {

void MeshData::RecomputeBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vec3::Zero();
        return;
    }
    boundsMin = boundsMax = positions.front();
    for (const Vec3& p : positions) {
        boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y),
                     std::min(boundsMin.z, p.z)};
        boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y),
                     std::max(boundsMax.z, p.z)};
    }
}

float MeshData::SignedVolume() const {
    // Sum of the tetrahedra from the origin to each triangle.
    double sum = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec3 a = positions[indices[i]], b = positions[indices[i + 1]],
             c = positions[indices[i + 2]];
        // Each term is six times a tetrahedron's volume, positive when its triangle faces away
        // from the origin, so the parts outside a closed solid cancel out.
        sum += static_cast<double>(a.Dot(b.Cross(c)));
    }
    return static_cast<float>(sum / 6.0);
}

}  // namespace engine
