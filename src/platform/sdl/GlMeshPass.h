#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderList.h"
#include "platform/render/RenderQuality.h"
#include "platform/sdl/GlMeshCache.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlShadowDecals.h"
#include "platform/sdl/GlShadowMap.h"
#include "platform/sdl/GlStillCache.h"
#include "platform/sdl/GlTextureCache.h"

namespace engine {

/// Draws the world of a frame: the shadow maps, solid meshes instanced per batch, then the
/// see-through meshes and world sprites from the farthest to the nearest. With split shadows the
/// solid meshes that have stood still for a while are drawn once, with their shadow map, into a
/// cache that each frame starts from; both are drawn again only when one of them moves, the light
/// turns or the view changes. What moves is drawn each frame, with its own smaller shadow map,
/// whose shadows on the cached part are laid over it as decals.
class GlMeshPass {
public:
    /// Needs a current GL context; nullptr, with `error`, when the shaders of `quality` fail.
    static std::unique_ptr<GlMeshPass> Create(MeshLibrary& library, GlTextureCache& textures,
                                              const QualitySettings& quality, std::string* error);
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    /// Clears `target` to the background and draws the world into its bottom-left `width` x
    /// `height` pixels, for a screen of `aspect` (width over height), at `quality`. Names that
    /// cannot be drawn are added to `problems`.
    void Draw(const RenderList& list, const QualitySettings& quality, int width, int height,
              float aspect, GLuint target, std::vector<std::string>& problems);

private:
    struct Batch {
        const GlMesh* mesh;
        std::size_t first, casters, count;
        LightBounds casterBounds;  // the casters, in the light's space
        bool still;                // its casters have kept their place for a while
    };
    struct Blended {
        float depth;
        const GlMesh* mesh;  // null for a sprite
        std::size_t index;   // instance index, or sprite index
    };
    struct Stillness {
        std::uint64_t hash = 0;
        int frames = 0;
    };

    GlMeshPass(MeshLibrary& library, GlTextureCache& textures);
    void Gather(const RenderList& list, std::vector<std::string>& problems);
    void Upload();
    void MarkStill();
    bool EnsureMaps(const QualitySettings& quality, std::vector<std::string>& problems);
    void DrawShadows(const RenderList& list, const QualitySettings& quality);
    void DrawCasters(const GlShadowMap& map, int which) const;
    GlProgram* Lit(int taps, std::vector<std::string>& problems);
    void SetShadowUniforms(GlProgram& program) const;
    void BindShadowMaps() const;
    void DrawSolid(const RenderList& list, GlProgram& lit, int which, bool movingShadows);
    void DrawFromCache(const RenderList& list, const QualitySettings& quality, GlProgram& lit,
                       int width, int height, GLuint target, std::vector<std::string>& problems);
    void DrawBlended(const RenderList& list, GlProgram& lit, std::vector<std::string>& problems);

    GlTextureCache& textures_;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::unique_ptr<GlMeshCache> meshes_;
    std::array<std::unique_ptr<GlProgram>, 3> lit_;  // by shadow taps: 25, 4, 1
    std::unique_ptr<GlProgram> depth_, sprite_;
    std::unique_ptr<GlShadowMap> firstMap_;   // everything's, or what stands still's
    std::unique_ptr<GlShadowMap> movingMap_;  // what moves, with split shadows
    GLuint quadArray_ = 0, quadBuffer_ = 0;

    GlStillCache cache_;
    std::unique_ptr<GlShadowDecals> decals_;

    std::vector<GlInstance> instances_;
    std::vector<LightBounds> casterBoxes_;  // world bounds of each caster, by instance
    std::vector<Batch> batches_;
    std::vector<Blended> blended_;
    std::unordered_map<const GlMesh*, Stillness> stillness_;
    Mat4 lightView_;
    LightBounds everything_;          // every instance, in the light's space
    float floorY_ = 0;                // the lowest point of every instance, world space
    std::uint64_t stillContent_ = 0;  // which batches stand still, and where
    bool lightOn_ = false;
    bool firstCasts_ = false, movingCasts_ = false;
    std::uint64_t stillKey_ = 0;  // what the still map holds; 0 when it must be drawn again
    Mat4 viewProjection_;
};

}  // namespace engine
