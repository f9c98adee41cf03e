#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderCanvas.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlTextureCache.h"

namespace engine {

/// Draws a built canvas (world labels and interface elements) over the current framebuffer.
class GlCanvasPass {
public:
    /// Needs a current GL context; nullptr, with `error`, when the shaders fail.
    static std::unique_ptr<GlCanvasPass> Create(GlTextureCache& textures, std::string* error);
    ~GlCanvasPass();
    GlCanvasPass(const GlCanvasPass&) = delete;
    GlCanvasPass& operator=(const GlCanvasPass&) = delete;

    /// Draws `canvas` on a framebuffer of `size` pixels; sprites that cannot be drawn are added to
    /// `problems`.
    void Draw(const RenderCanvas& canvas, Vec2 size, std::vector<std::string>& problems);

private:
    explicit GlCanvasPass(GlTextureCache& textures) : textures_(textures) {}

    GlTextureCache& textures_;
    std::unique_ptr<GlProgram> program_;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace engine
