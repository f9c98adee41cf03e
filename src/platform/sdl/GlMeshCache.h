#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/mesh/MeshLibrary.h"
#include "platform/sdl/GlApi.h"

namespace engine {

/// Per-instance values as the mesh shaders read them.
struct GlInstance {
    float model[16];
    float normal[12];  // three columns of the normal matrix, each padded to four floats
    float color[4];
    float emission[4];
    float material[4];  // smoothness, metallic
};

/// A mesh uploaded to the GPU, drawn with instance data from a shared buffer.
struct GlMesh {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    /// Model-space bounds, for shadow fitting and sorting.
    Vec3 boundsMin{}, boundsMax{};
};

/// GPU copies of library meshes by name, made on first use and kept until the cache goes.
class GlMeshCache {
public:
    /// `instances` is the buffer every mesh reads its per-instance attributes from.
    GlMeshCache(MeshLibrary& library, GLuint instances);
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// The GPU mesh for `name`; nullptr, with `error`, for a name the library refuses.
    const GlMesh* Find(std::string_view name, std::string* error);
    /// Binds the mesh and points its instance attributes at `firstInstance` of the buffer.
    void Bind(const GlMesh& mesh, std::size_t firstInstance) const;

private:
    MeshLibrary& library_;
    GLuint instances_;
    std::unordered_map<std::string, GlMesh> meshes_;
    std::unordered_map<std::string, std::string> refused_;
};

}  // namespace engine
