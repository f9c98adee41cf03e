/*
 * Collects a frame's drawables, grouping mesh instances by name in the order first seen, and works
 * out how many pixels a canvas unit covers.
 */
#include "platform/render/RenderList.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RenderList::AddMesh(std::string_view mesh, const MeshInstance& instance) {
    auto it = std::find_if(meshes.begin(), meshes.end(),
                           [&](const MeshBatch& b) { return b.mesh == mesh; });
    if (it == meshes.end()) {
        meshes.push_back({std::string(mesh), {}});
        it = meshes.end() - 1;
    }
    it->instances.push_back(instance);
}

void RenderList::Clear() {
    // Batches keep their names and capacity, so they can be empty afterwards.
    for (MeshBatch& batch : meshes)
        batch.instances.clear();
    sprites.clear();
    labels.clear();
    canvas.clear();
}

std::size_t RenderList::MeshInstanceCount() const {
    std::size_t n = 0;
    for (const MeshBatch& batch : meshes)
        n += batch.instances.size();
    return n;
}

float RenderList::CanvasScaleFor(Vec2 screenSize) const {
    if (canvasScale > 0)
        return canvasScale;
    // The smaller ratio keeps the whole canvas visible: 621 by 2688 pixels gives min(0.5, 1) =
    // 0.5.
    return std::min(screenSize.x / kCanvasReferenceSize.x, screenSize.y / kCanvasReferenceSize.y);
}

float CanvasScaleMatching(Vec2 screenSize, float match) {
    // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at match 0.5 give 1, not 1.25.
    float w = std::log2(screenSize.x / kCanvasReferenceSize.x);
    float h = std::log2(screenSize.y / kCanvasReferenceSize.y);
    return std::exp2(Lerp(w, h, Clamp01(match)));
}

}  // namespace engine
