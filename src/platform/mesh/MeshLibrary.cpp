/*
 * Turns a mesh spec into a built mesh and its hull points through two maps. Lookup tries the exact
 * spelling first, then parses the spec and tries its canonical form, and only then runs a
 * generator. Both public finders go through it, so a mesh and its hull are made together. Failures
 * are not stored, so a bad spec is parsed, and perhaps built, again on the next call.
 */
#include "platform/mesh/MeshLibrary.h"

#include <algorithm>
#include <optional>

#include "platform/mesh/MeshRecipe.h"
#include "platform/mesh/MeshShapes.h"

namespace engine {

namespace {

const MeshGenerator* FindGenerator(std::string_view name) {
    for (auto group :
         {BeadMeshGenerators(), BlockMeshGenerators(), FoodMeshGenerators(), ThingMeshGenerators()})
        for (const MeshGenerator& g : group)
            if (g.name == name)
                return &g;
    return nullptr;
}

// Expects at least one vertex, because index 0 is the starting candidate; on a tie the lower index
// stays.
std::vector<Vec3> SupportPoints(const MeshData& mesh) {
    // 42 directions: the corners of a once-subdivided icosahedron.
    static const std::vector<Vec3> directions = IcosphereMesh(1, 1, false).positions;
    std::vector<std::size_t> chosen;
    for (const Vec3& d : directions) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < mesh.positions.size(); ++i)
            if (mesh.positions[i].Dot(d) > mesh.positions[best].Dot(d))
                best = i;
        chosen.push_back(best);
    }
    std::vector<Vec3> points;
    for (std::size_t i : chosen) {
        Vec3 p = mesh.positions[i];
        // Several directions can pick the same vertex, or copies of it at one position as flat
        // shading makes. Points closer than 1e-5 units (1e-10 squared) count as one.
        bool known = std::any_of(points.begin(), points.end(),
                                 [&](Vec3 q) { return (q - p).SqrLength() < 1e-10f; });
        if (!known)
            points.push_back(p);
    }
    return points;
}

}  // namespace

MeshLibrary::Entry* MeshLibrary::Lookup(std::string_view spec, std::string* error) {
    if (auto it = bySpelling_.find(std::string(spec)); it != bySpelling_.end())
        return it->second;
    std::optional<MeshRecipe> parsed = MeshRecipe::Parse(spec, error);
    if (!parsed)
        return nullptr;
    std::string canonical = parsed->Canonical();
    auto found = byCanonical_.find(canonical);
    if (found == byCanonical_.end()) {
        const MeshGenerator* generator = FindGenerator(parsed->Name());
        if (!generator) {
            if (error)
                *error =
                    "mesh '" + std::string(spec) + "': no generator named '" + parsed->Name() + "'";
            return nullptr;
        }
        MeshData mesh = generator->build(*parsed);
        // This has to wait until the build is done, since a parameter counts as unknown when no
        // getter asked for it while building. A mesh built with fallback values is dropped here.
        if (std::string problem = parsed->Problem(); !problem.empty()) {
            if (error) {
                *error = "mesh '" + std::string(spec) + "': " + problem;
                if (!generator->parameters.empty())
                    *error += " (" + parsed->Name() + " takes " +
                              std::string(generator->parameters) + ")";
                else
                    *error += " (" + parsed->Name() + " takes no parameters)";
            }
            return nullptr;
        }
        Entry entry{std::make_unique<MeshData>(std::move(mesh)), {}};
        entry.hull = SupportPoints(*entry.mesh);
        found = byCanonical_.emplace(canonical, std::move(entry)).first;
    }
    // "Gem:facets=8,cut=drop" and "Gem:cut=drop,facets=8" end up at one entry. The stored pointer
    // survives later insertions because unordered_map does not move its elements when it rehashes.
    bySpelling_.emplace(std::string(spec), &found->second);
    return &found->second;
}

const MeshData* MeshLibrary::Find(std::string_view spec, std::string* error) {
    Entry* entry = Lookup(spec, error);
    return entry ? entry->mesh.get() : nullptr;
}

std::vector<Vec3> MeshLibrary::ConvexHullPoints(std::string_view spec, std::string* error) {
    Entry* entry = Lookup(spec, error);
    return entry ? entry->hull : std::vector<Vec3>{};
}

std::vector<MeshGenerator> MeshLibrary::Generators() {
    std::vector<MeshGenerator> out;
    for (auto group :
         {BeadMeshGenerators(), BlockMeshGenerators(), FoodMeshGenerators(), ThingMeshGenerators()})
        out.insert(out.end(), group.begin(), group.end());
    return out;
}

}  // namespace engine
