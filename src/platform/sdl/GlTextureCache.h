#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/RenderFont.h"
#include "platform/render/RenderSprites.h"
#include "platform/sdl/GlApi.h"

namespace engine {

/// GPU textures of the drawn sprites (by name, made on first use) and of font atlases.
class GlTextureCache {
public:
    explicit GlTextureCache(RenderSprites& sprites) : sprites_(sprites) {}
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The texture of sprite `name`; 0, with `error`, for an unknown name.
    GLuint Sprite(std::string_view name, std::string* error);
    /// The distance-field atlas of `font` (made on first use).
    GLuint FontAtlas(const RenderFont& font);

private:
    RenderSprites& sprites_;
    std::unordered_map<std::string, GLuint> sprites2d_;
    std::unordered_map<const RenderFont*, GLuint> fonts_;
};

}  // namespace engine
