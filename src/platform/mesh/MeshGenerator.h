#pragma once

#include <span>
#include <string_view>

#include "platform/mesh/MeshData.h"
#include "platform/mesh/MeshRecipe.h"

namespace engine {

/// One named family of procedural meshes.
struct MeshGenerator {
    /// The name as written before the ':' of a mesh spec.
    std::string_view name;
    /// The parameters it takes, with ranges and defaults, for messages and documentation.
    std::string_view parameters;
    /// Builds the mesh, reading its parameters from the recipe (problems stay in the recipe).
    MeshData (*build)(MeshRecipe& spec);
};

/// The ten bead shapes, in the order of the game's bead shape enumeration.
std::span<const MeshGenerator> BeadMeshGenerators();
/// Pieces for boards, compartments and the tube.
std::span<const MeshGenerator> BlockMeshGenerators();
/// Themed skin objects: fruit, vegetables and sweets.
std::span<const MeshGenerator> FoodMeshGenerators();
/// Themed skin objects: gems, balls, drinks, presents, fish, planets, faces, viruses.
std::span<const MeshGenerator> ThingMeshGenerators();

}  // namespace engine
