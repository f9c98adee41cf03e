#pragma once

#include <string>

namespace engine {

/// A named mesh made by the procedural mesh library from a generator text such as "Sphere" or
/// "Gem:facets=8"; the renderer and the physics layer both build from it.
struct Mesh {
    static constexpr const char* kAssetKind = "mesh";
    /// Name in the scene file's asset table.
    std::string name;
    /// Generator text the mesh library understands.
    std::string generator;
};

}  // namespace engine
