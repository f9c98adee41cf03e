#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/mesh/MeshLibrary.h"
#include "platform/render/RenderCanvas.h"
#include "platform/render/RenderFont.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderSprites.h"
#include "platform/sdl/GlApi.h"
#include "platform/sdl/SdlWindow.h"

namespace engine {

class GlCanvasPass;
class GlMeshPass;
class GlProgram;
class GlTextureCache;

/// Draws render lists with OpenGL into an image of the game's screen size (multisampled, then
/// resolved), which `Present` scales into the window and `Screenshot` writes out.
class GlRenderer {
public:
    /// Needs a current GL context (the window's). `library` must outlive the renderer. Nullptr,
    /// with `error`, when the shaders or framebuffers cannot be made.
    static std::unique_ptr<GlRenderer> Create(MeshLibrary& library, Vec2 screenSize,
                                              std::string* error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws the world, then world labels, then the canvas.
    void Draw(const RenderList& list);
    /// Copies the last drawn image into the window's back buffer, letterboxed.
    void Present(const SdlWindow& window);
    /// The last drawn image, RGBA with full alpha, rows from the bottom up.
    [[nodiscard]] std::vector<std::uint8_t> ReadPixels() const;
    /// Writes the last drawn image to a PNG file; false, with `error`, when it cannot.
    bool Screenshot(const std::string& path, std::string* error) const;
    /// The screen size drawn at, pixels.
    [[nodiscard]] Vec2 ScreenSize() const { return screen_; }
    /// Everything that could not be drawn so far (unknown meshes, sprites, fonts), each once; each
    /// is also written to standard error when first met.
    [[nodiscard]] const std::vector<std::string>& Problems() const { return problems_; }

private:
    explicit GlRenderer(Vec2 screenSize);
    bool MakeTargets(std::string* error);
    void Report(std::vector<std::string>& fresh);

    Vec2 screen_;
    RenderSprites sprites_;
    std::unique_ptr<RenderFont> regular_, bold_;
    std::unique_ptr<RenderCanvas> canvas_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlMeshPass> meshPass_;
    std::unique_ptr<GlCanvasPass> canvasPass_;
    std::unique_ptr<GlProgram> present_;
    GLuint multisampled_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    GLuint resolved_ = 0, resolvedTexture_ = 0;
    GLuint emptyArray_ = 0;
    std::vector<std::string> problems_;
};

}  // namespace engine
