/*
 * Supplies an empty list of generators, so callers receive no recipes here.
 */
#include "platform/mesh/MeshGenerator.h"
#include "platform/mesh/MeshShapes.h"

namespace engine {

std::span<const MeshGenerator> SkinMeshGenerators() {
    return {};
}

}  // namespace engine
