/*
 * Turns named meshes from the library into GL buffers on first request and keeps them until the
 * cache is destroyed. Each mesh has its own vertex array, which combines its static vertices and
 * indices with per-instance data from one buffer shared by all meshes. A caller finds a mesh, then
 * binds it at the instance where its batch starts, and the vertex array stays bound for the draw.
 * The destructor deletes the mesh buffers but not the instance buffer, which was passed in.
 */
#include "platform/sdl/GlMeshCache.h"

#include <cstddef>

namespace engine {

namespace {

// The interleaved layout of one vertex; the attribute offsets below are taken from it, so fields
// can move without breaking them, but their float counts must match.
struct GlVertex {
    float position[3];
    float normal[3];
    float color[4];
};

}  // namespace

GlMeshCache::GlMeshCache(MeshLibrary& library, GLuint instances)
    : library_(library), instances_(instances) {}

GlMeshCache::~GlMeshCache() {
    for (auto& [name, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vertexArray);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
}

const GlMesh* GlMeshCache::Find(std::string_view name, std::string* error) {
    std::string key(name);
    if (auto it = meshes_.find(key); it != meshes_.end())
        return &it->second;
    // A failure is remembered with its reason, so a bad name asked for every frame costs a lookup
    // instead of another library load.
    if (auto it = refused_.find(key); it != refused_.end()) {
        if (error)
            *error = it->second;
        return nullptr;
    }
    std::string why;
    const MeshData* data = library_.Find(name, &why);
    if (!data) {
        refused_.emplace(key, why);
        if (error)
            *error = why;
        return nullptr;
    }
    std::vector<GlVertex> vertices(data->positions.size());
    // Positions set the vertex count, so normals must be at least as many. Colours may be absent
    // altogether, which gives white, but a non-empty list must also cover every vertex.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vec3 p = data->positions[i], n = data->normals[i];
        Color c = data->colors.empty() ? Color::White() : data->colors[i];
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}};
    }
    GlMesh mesh;
    mesh.indexCount = static_cast<GLsizei>(data->indices.size());
    mesh.boundsMin = data->boundsMin;
    mesh.boundsMax = data->boundsMax;
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertices);
    glGenBuffers(1, &mesh.indices);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          BufferOffset(offsetof(GlVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          BufferOffset(offsetof(GlVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          BufferOffset(offsetof(GlVertex, color)));
    // The element buffer binding is stored in the vertex array, so this must happen while the
    // mesh's array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data->indices.size() * sizeof(std::uint32_t)),
                 data->indices.data(), GL_STATIC_DRAW);
    // A divisor of 1 advances these attributes once per instance instead of once per vertex. It is
    // stored in the vertex array, so binding later only has to reset the pointers.
    for (GLuint location = 3; location <= 12; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    auto [it, added] = meshes_.emplace(key, mesh);
    Bind(it->second, 0);
    glBindVertexArray(0);
    return &it->second;
}

void GlMeshCache::Bind(const GlMesh& mesh, std::size_t firstInstance) const {
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // The start instance is applied by shifting the pointers, as OpenGL 3.3 has no base-instance
    // draw call. For instance 5, every attribute begins five whole records into the buffer.
    const std::size_t base = firstInstance * sizeof(GlInstance);
    auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(GlInstance),
                              BufferOffset(base + offset));
    };
    // A matrix attribute takes one location per column, so model column 2 goes to location 5, 32
    // bytes into the matrix.
    for (GLuint c = 0; c < 4; ++c)
        attribute(3 + c, 4, offsetof(GlInstance, model) + std::size_t{c} * 4 * sizeof(float));
    // Normal columns are read as three floats but lie four floats apart, so the stored matrix must
    // keep a padding float after each column.
    for (GLuint c = 0; c < 3; ++c)
        attribute(7 + c, 3, offsetof(GlInstance, normal) + std::size_t{c} * 4 * sizeof(float));
    attribute(10, 4, offsetof(GlInstance, color));
    attribute(11, 4, offsetof(GlInstance, emission));
    attribute(12, 4, offsetof(GlInstance, material));
}

}  // namespace engine
