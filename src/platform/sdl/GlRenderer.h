#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mesh/MeshLibrary.h"
#include "platform/render/RenderCanvas.h"
#include "platform/render/RenderFont.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSprites.h"
#include "platform/sdl/GlApi.h"
#include "platform/sdl/SdlWindow.h"

namespace engine {

class GlCanvasPass;
class GlGpuTimer;
class GlMeshPass;
class GlProgram;
class GlTextureCache;

/// Draws render lists with OpenGL. The world goes into an image of up to the game's screen size
/// (multisampled and resolved at high quality; at a share of the screen, that the caller may
/// change from frame to frame, below it), which `Present` scales into the window with the
/// interface drawn over it at the window's own resolution, and `Screenshot` composes the same
/// way at the screen's size.
class GlRenderer {
public:
    /// Needs a current GL context (the window's). `library` must outlive the renderer. Nullptr,
    /// with `error`, when the shaders or framebuffers cannot be made. Starts at `quality`.
    static std::unique_ptr<GlRenderer> Create(MeshLibrary& library, Vec2 screenSize,
                                              std::string* error,
                                              RenderQuality quality = RenderQuality::High);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws the next frames at `level`, the world at `scale` of the screen's width and height
    /// (held to the level's range).
    void SetQuality(RenderQuality level, float scale);
    /// Draws the world, then builds the world labels and the canvas that compose over it.
    void Draw(const RenderList& list);
    /// Scales the last drawn world into the window's back buffer, letterboxed, and draws the
    /// interface over it.
    void Present(const SdlWindow& window);
    /// The last drawn frame composed at the screen's size: RGBA with full alpha, rows from the
    /// bottom up.
    [[nodiscard]] std::vector<std::uint8_t> ReadPixels();
    /// Writes the last drawn frame to a PNG file; false, with `error`, when it cannot.
    bool Screenshot(const std::string& path, std::string* error);
    /// The screen size drawn at, pixels.
    [[nodiscard]] Vec2 ScreenSize() const { return screen_; }
    /// The size the world was last drawn at, pixels.
    [[nodiscard]] Vec2 WorldSize() const;
    /// GPU seconds of a recent frame (Draw to Present), when the driver has timer queries and one
    /// came back since the last ask.
    [[nodiscard]] std::optional<double> TakeGpuSeconds();
    /// Everything that could not be drawn so far (unknown meshes, sprites, fonts), each once; each
    /// is also written to standard error when first met.
    [[nodiscard]] const std::vector<std::string>& Problems() const { return problems_; }

private:
    explicit GlRenderer(Vec2 screenSize);
    bool MakeWorldTarget(std::string* error);
    bool EnsureMultisampled(int samples, std::vector<std::string>& problems);
    GlProgram* PresentProgram(bool smoothEdges, std::vector<std::string>& problems);
    void Compose(GLuint framebuffer, PixelRect view);
    void Report(std::vector<std::string>& fresh);

    Vec2 screen_;
    GLsizei width_, height_;  // of the world targets
    RenderQuality quality_;
    float scale_ = 1;
    float displayShare_ = 1;  // the window's view over the screen, capped at 1
    GLsizei drawnWidth_ = 1, drawnHeight_ = 1;
    RenderSprites sprites_;
    std::unique_ptr<RenderFont> regular_, bold_;
    std::unique_ptr<RenderCanvas> canvas_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlMeshPass> meshPass_;
    std::unique_ptr<GlCanvasPass> canvasPass_;
    std::unique_ptr<GlProgram> presentPlain_, presentSmooth_;
    std::unique_ptr<GlGpuTimer> gpuTimer_;
    GLuint world_ = 0, worldTexture_ = 0, worldDepth_ = 0;
    GLuint multisampled_ = 0, multisampledColor_ = 0, multisampledDepth_ = 0;
    GLsizei samples_ = 0;
    GLuint shot_ = 0, shotTexture_ = 0;
    GLuint emptyArray_ = 0;
    std::vector<std::string> problems_;
};

}  // namespace engine
