/*
 * Uploads sprite images and font atlases to OpenGL on first request and returns the stored texture
 * afterwards. Calls need the GL context current, the destructor included. A first request also
 * leaves the new texture bound on the active unit, while a repeated one binds nothing, so callers
 * must bind the result themselves.
 */
#include "platform/sdl/GlTextureCache.h"

namespace engine {

GlTextureCache::~GlTextureCache() {
    for (auto& [name, id] : sprites2d_)
        glDeleteTextures(1, &id);
    for (auto& [font, id] : fonts_)
        glDeleteTextures(1, &id);
}

GLuint GlTextureCache::Sprite(std::string_view name, std::string* error) {
    std::string key(name);
    if (auto it = sprites2d_.find(key); it != sprites2d_.end())
        return it->second;
    // A failed lookup is not stored, so the next request for that name searches again and can
    // report its error again.
    const SpriteImage* image = sprites_.Find(name, error);
    if (!image)
        return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    sprites2d_.emplace(key, id);
    return id;
}

GLuint GlTextureCache::FontAtlas(const RenderFont& font) {
    // The key is the font's address, so a font must stay in place while its texture is in use.
    if (auto it = fonts_.find(&font); it != fonts_.end())
        return it->second;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Atlas rows are one byte per pixel and tightly packed; the default alignment of 4 would
    // misread widths such as 510.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasWidth(), font.AtlasHeight(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font.Atlas().data());
    // This texture has no mipmaps, and the default minifying filter, which expects them, would
    // leave it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    fonts_.emplace(&font, id);
    return id;
}

}  // namespace engine
