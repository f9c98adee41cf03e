#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderList.h"
#include "platform/sdl/GlMeshCache.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlTextureCache.h"

namespace engine {

/// Draws the world of a frame: the shadow map, solid meshes instanced per batch, then the
/// see-through meshes and world sprites from the farthest to the nearest.
class GlMeshPass {
public:
    /// Needs a current GL context; nullptr, with `error`, when the shaders fail.
    static std::unique_ptr<GlMeshPass> Create(MeshLibrary& library, GlTextureCache& textures,
                                              std::string* error);
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    /// Clears `target` (a framebuffer of `size` pixels) to the background and draws the world.
    /// Names that cannot be drawn are added to `problems`.
    void Draw(const RenderList& list, Vec2 size, GLuint target, std::vector<std::string>& problems);

private:
    struct Batch {
        const GlMesh* mesh;
        std::size_t first, casters, count;
    };
    struct Blended {
        float depth;
        const GlMesh* mesh;  // null for a sprite
        std::size_t index;   // instance index, or sprite index
    };

    GlMeshPass(MeshLibrary& library, GlTextureCache& textures);
    void Gather(const RenderList& list, std::vector<std::string>& problems);
    void FitShadow(const RenderList& list);
    void DrawShadowMap();
    void DrawSolid(const RenderList& list);
    void DrawBlended(const RenderList& list, std::vector<std::string>& problems);

    GlTextureCache& textures_;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::unique_ptr<GlMeshCache> meshes_;
    std::unique_ptr<GlProgram> lit_, depth_, sprite_;
    GLuint shadowFramebuffer_ = 0, shadowTexture_ = 0;
    GLuint quadArray_ = 0, quadBuffer_ = 0;

    std::vector<GlInstance> instances_;
    std::vector<Batch> batches_;
    std::vector<Blended> blended_;
    bool castsShadows_ = false;
    Mat4 lightViewProjection_;
    float shadowTexelWorld_ = 0;
    Mat4 viewProjection_;
};

}  // namespace engine
