#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/mesh/MeshData.h"
#include "platform/mesh/MeshGenerator.h"

namespace engine {

/// Procedural meshes by name, each built once on first use and kept for the library's lifetime.
///
/// A name is a generator, optionally followed by parameters: "Sphere", "Gem:facets=8,cut=drop".
/// Bead shapes span 1 model unit along their longest axis (the game scales bead templates to about
/// 0.2 world units); board pieces take their sizes as parameters.
class MeshLibrary {
public:
    /// The mesh named by `spec`; nullptr, with `error` saying why, for an unknown generator or a
    /// bad parameter. The pointer stays valid as long as the library.
    [[nodiscard]] const MeshData* Find(std::string_view spec, std::string* error = nullptr);

    /// A few points (at most 42) on the mesh whose convex hull wraps it, model units: the mesh's
    /// farthest vertex along each of a fixed set of directions. Empty, with `error`, for a bad
    /// name.
    [[nodiscard]] std::vector<Vec3> ConvexHullPoints(std::string_view spec,
                                                     std::string* error = nullptr);

    /// Every generator: the bead shapes first, then board pieces, then skin objects.
    [[nodiscard]] static std::vector<MeshGenerator> Generators();

private:
    struct Entry {
        std::unique_ptr<MeshData> mesh;
        std::vector<Vec3> hull;
    };
    Entry* Lookup(std::string_view spec, std::string* error);

    std::unordered_map<std::string, Entry> byCanonical_;
    std::unordered_map<std::string, Entry*> bySpelling_;
};

}  // namespace engine
