/*
 * Renders a frame in two steps joined by member state. Draw puts the world into the lower-left
 * part of a screen-sized texture and builds the canvas; Compose stretches that part over a target
 * framebuffer and draws the canvas on top. Present composes into the window and ReadPixels into a
 * screenshot texture, so both need a Draw before them. The drawn size, the quality level and the
 * built canvas carry over between the steps, while the window's share found by Present feeds back
 * into the next Draw. Failures met while drawing gather in a local list that Report logs and
 * remembers.
 */
#include "platform/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <future>

#include "platform/core/Diagnostics.h"
#include "platform/render/RenderPng.h"
#include "platform/sdl/GlCanvasPass.h"
#include "platform/sdl/GlGpuTimer.h"
#include "platform/sdl/GlMeshPass.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlShaders.h"
#include "platform/sdl/GlTextureCache.h"

namespace engine {

namespace {

// The regular face sits beside the bold one: "DejaVuSans-Bold.ttf" -> "DejaVuSans.ttf".
std::string RegularBeside(const std::string& boldPath) {
    std::string path = boldPath;
    // The last match is taken, so a folder with "-Bold" in its name is left alone when the file
    // name has it too. A path without it comes back unchanged, and both faces then load from the
    // same file.
    if (auto at = path.rfind("-Bold"); at != std::string::npos)
        path.erase(at, 5);
    return path;
}

// A colour texture of `w` x `h` with a framebuffer drawing into it, and a depth buffer if asked.
bool MakeColorTarget(GLsizei w, GLsizei h, GLuint& framebuffer, GLuint& texture, GLuint* depth) {
    // The names are written to the caller's variables even when the result is false, so the caller
    // owns them either way.
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // With one mip level, the default minifying filter would leave the texture incomplete. Linear
    // filtering also lets the present shader sample between texels, and clamping keeps samples
    // past the border from wrapping to the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (depth) {
        glGenRenderbuffers(1, depth);
        glBindRenderbuffer(GL_RENDERBUFFER, *depth);
        // With stencil, as the still-world cache whose depth is copied in has it.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  *depth);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

}  // namespace

// The casts drop any fraction, so the targets are no larger than the screen. Create checks for a
// size of at least 1 beforehand, which keeps both at one pixel or more.
GlRenderer::GlRenderer(Vec2 screenSize)
    : screen_(screenSize),
      width_(static_cast<GLsizei>(screenSize.x)),
      height_(static_cast<GLsizei>(screenSize.y)),
      quality_(RenderQuality::High) {}

// A font that fails to load is reported and the renderer still starts; a failed pass, shader or
// world target ends in nullptr. The half-built renderer is then destroyed normally, which works
// because its GL names start at 0 and the delete calls ignore 0.
std::unique_ptr<GlRenderer> GlRenderer::Create(MeshLibrary& library, Vec2 screenSize,
                                               std::string* error, RenderQuality quality) {
    if (screenSize.x < 1 || screenSize.y < 1) {
        if (error)
            *error = "the screen size must be positive";
        return nullptr;
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer(screenSize));
    r->SetQuality(quality, SettingsFor(quality).maxScale);
    std::vector<std::string> fresh;
    // Each face's glyph atlas takes a while to build: both are built at once.
    std::string why, regularWhy;
    // The task writes regularWhy on another thread, so that string may be read only after get()
    // below has waited for it.
    auto regular = std::async(std::launch::async, [&regularWhy] {
        return RenderFont::Load(RegularBeside(MAGBEADS_FONT_PATH), &regularWhy);
    });
    r->bold_ = RenderFont::Load(MAGBEADS_FONT_PATH, &why);
    if (!r->bold_)
        fresh.push_back(why);
    r->regular_ = regular.get();
    if (!r->regular_)
        fresh.push_back(regularWhy + " (bold text stands in)");
    // The canvas takes plain pointers to the fonts, either of which may be null, so both loads
    // must have finished here. The fonts are declared before the canvas in the class and so
    // outlive it.
    r->canvas_ = std::make_unique<RenderCanvas>(r->sprites_, r->regular_.get(), r->bold_.get());
    r->textures_ = std::make_unique<GlTextureCache>(r->sprites_);
    r->meshPass_ = GlMeshPass::Create(library, *r->textures_, SettingsFor(quality), error);
    if (!r->meshPass_)
        return nullptr;
    r->canvasPass_ = GlCanvasPass::Create(*r->textures_, error);
    if (!r->canvasPass_)
        return nullptr;
    r->presentPlain_ = GlProgram::Create("present", shaders::kPresentVertex,
                                         shaders::PresentFragment(false), error);
    if (!r->presentPlain_)
        return nullptr;
    // A core profile refuses to draw without a vertex array bound, even when the vertex shader
    // reads no attributes, as with the present triangle.
    glGenVertexArrays(1, &r->emptyArray_);
    if (!r->MakeWorldTarget(error))
        return nullptr;
    r->gpuTimer_ = GlGpuTimer::Create();
    r->Report(fresh);
    return r;
}

// Needs the GL context still current. The passes go before the texture cache because they were
// created with a reference to it.
GlRenderer::~GlRenderer() {
    gpuTimer_.reset();
    canvasPass_.reset();
    meshPass_.reset();
    textures_.reset();
    presentPlain_.reset();
    presentSmooth_.reset();
    const GLuint framebuffers[] = {world_, multisampled_, shot_};
    const GLuint renderbuffers[] = {worldDepth_, multisampledColor_, multisampledDepth_};
    const GLuint textures[] = {worldTexture_, shotTexture_};
    glDeleteFramebuffers(3, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    glDeleteTextures(2, textures);
    glDeleteVertexArrays(1, &emptyArray_);
}

bool GlRenderer::MakeWorldTarget(std::string* error) {
    bool complete = MakeColorTarget(width_, height_, world_, worldTexture_, &worldDepth_);
    if (!complete && error)
        *error = "the offscreen framebuffers are incomplete";
    return complete;
}

// Rebuilds the buffers only when the usable sample count changes. On failure the caller draws
// straight into the world target instead.
bool GlRenderer::EnsureMultisampled(int samples, std::vector<std::string>& problems) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamping before the comparison matters: if 8 samples are asked for and the driver allows 4,
    // want is 4 in each frame and matches samples_, so nothing is rebuilt.
    auto want = static_cast<GLsizei>(std::clamp(samples, 1, std::max(maxSamples, 1)));
    if (multisampled_ != 0 && want == samples_)
        return true;
    glDeleteFramebuffers(1, &multisampled_);
    glDeleteRenderbuffers(1, &multisampledColor_);
    glDeleteRenderbuffers(1, &multisampledDepth_);
    samples_ = want;
    glGenRenderbuffers(1, &multisampledColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, multisampledColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, want, GL_RGBA8, width_, height_);
    glGenRenderbuffers(1, &multisampledDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, multisampledDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, want, GL_DEPTH_COMPONENT24, width_, height_);
    glGenFramebuffers(1, &multisampled_);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              multisampledColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              multisampledDepth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        problems.emplace_back("the multisampled framebuffer is incomplete (drawn without)");
        // With the name back at 0, the early return above is not taken and the next call tries
        // again; Report keeps the repeated message from being logged twice.
        glDeleteFramebuffers(1, &multisampled_);
        multisampled_ = 0;
    }
    return complete;
}

// The smoothing program is built when first asked for. If that fails, the plain one stands in,
// which Create guarantees to exist, so the result is not null.
GlProgram* GlRenderer::PresentProgram(bool smoothEdges, std::vector<std::string>& problems) {
    if (!smoothEdges)
        return presentPlain_.get();
    if (!presentSmooth_) {
        std::string error;
        presentSmooth_ = GlProgram::Create("present", shaders::kPresentVertex,
                                           shaders::PresentFragment(true), &error);
        if (!presentSmooth_)
            problems.push_back("the edge-smoothing shader: " + error);
    }
    return presentSmooth_ ? presentSmooth_.get() : presentPlain_.get();
}

// Problems recur frame after frame, so a message already in problems_ is dropped. The log line
// comes before the move, which would leave the string without its text.
void GlRenderer::Report(std::vector<std::string>& fresh) {
    for (std::string& p : fresh) {
        if (std::find(problems_.begin(), problems_.end(), p) != problems_.end())
            continue;
        engine::Error() << "cannot draw: " << p;
        problems_.push_back(std::move(p));
    }
    fresh.clear();
}

// The scale takes effect at the next Draw, but Compose also reads quality_, so a change between
// Draw and Present already switches edge smoothing for the frame drawn before.
void GlRenderer::SetQuality(RenderQuality level, float scale) {
    QualitySettings s = SettingsFor(level);
    quality_ = level;
    scale_ = std::clamp(scale, s.minScale, s.maxScale);
}

Vec2 GlRenderer::WorldSize() const {
    return {static_cast<float>(drawnWidth_), static_cast<float>(drawnHeight_)};
}

void GlRenderer::Draw(const RenderList& list) {
    std::vector<std::string> fresh;
    if (gpuTimer_)
        gpuTimer_->Begin();
    const QualitySettings s = SettingsFor(quality_);
    // Never more pixels than the window shows.
    float share = scale_ * displayShare_;
    // With a 1920x1080 screen, scale_ 0.75 and a window showing half the width, share is 0.375 and
    // the world is drawn at 720x405. The lower bound avoids an empty image; the upper one matters
    // when a fractional screen size rounds up past the truncated target.
    drawnWidth_ = std::clamp(static_cast<GLsizei>(std::lround(screen_.x * share)), 1, width_);
    drawnHeight_ = std::clamp(static_cast<GLsizei>(std::lround(screen_.y * share)), 1, height_);
    bool multisample = s.samples > 1 && EnsureMultisampled(s.samples, fresh);
    meshPass_->Draw(list, s, drawnWidth_, drawnHeight_, screen_.x / screen_.y,
                    multisample ? multisampled_ : world_, fresh);
    if (multisample) {
        // Resolving samples needs source and destination rectangles of the same size, so scaling
        // is left to Compose. Just colour is copied; worldDepth_ does not receive this frame's
        // depth.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, world_);
        glBlitFramebuffer(0, 0, drawnWidth_, drawnHeight_, 0, 0, drawnWidth_, drawnHeight_,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The canvas is laid out in screen units, not at the drawn size, so lowering the world's scale
    // leaves the interface sharp.
    canvas_->Build(list, screen_);
    fresh.insert(fresh.end(), canvas_->Problems().begin(), canvas_->Problems().end());
    Report(fresh);
}

void GlRenderer::Compose(GLuint framebuffer, PixelRect view) {
    std::vector<std::string> fresh;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(view.x, view.y, view.width, view.height);
    // The triangle must replace what the target held, so no depth test, blending or culling may
    // interfere.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    GlProgram* present = PresentProgram(SettingsFor(quality_).edgeSmoothing, fresh);
    present->Use();
    present->Set("uTexture", 0);
    // The share of the texture that holds the world: 720 of 1920 texels gives 0.375. uTexel below
    // is one texel of the full texture, whatever part was drawn.
    present->Set("uScale", Vec2{static_cast<float>(drawnWidth_) / static_cast<float>(width_),
                                static_cast<float>(drawnHeight_) / static_cast<float>(height_)});
    present->Set("uTexel",
                 Vec2{1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)});
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, worldTexture_);
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    canvasPass_->Draw(*canvas_, screen_, fresh);
    Report(fresh);
}

void GlRenderer::Present(const SdlWindow& window) {
    PixelRect drawable = window.Drawable(), view = window.ScreenViewport();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Bars beside the letterboxed screen; none when it fills the window.
    if (view.width != drawable.width || view.height != drawable.height) {
        // Clearing is not limited by the viewport, so the view's area is painted too and Compose
        // then covers it.
        glViewport(0, 0, drawable.width, drawable.height);
        glClearColor(0.07f, 0.08f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    Compose(0, view);
    if (gpuTimer_)
        gpuTimer_->End();
    // Used by the next Draw, so a resized window changes the world's resolution one frame late. A
    // 1280 pixel view of a 1920 screen gives 0.667; a 2560 pixel one is capped at 1.
    displayShare_ = std::min(1.0f, static_cast<float>(view.width) / screen_.x);
}

std::optional<double> GlRenderer::TakeGpuSeconds() {
    return gpuTimer_ ? gpuTimer_->Take() : std::nullopt;
}

// Composes the frame anew at screen size, so the window's size does not set the image's size,
// though the world keeps the resolution it was last drawn at. The target is made on first use and
// kept.
std::vector<std::uint8_t> GlRenderer::ReadPixels() {
    if (shot_ == 0 && !MakeColorTarget(width_, height_, shot_, shotTexture_, nullptr)) {
        std::vector<std::string> fresh{"the screenshot framebuffer is incomplete"};
        Report(fresh);
    }
    Compose(shot_, {0, 0, width_, height_});
    if (gpuTimer_)
        gpuTimer_->End();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) *
                                     static_cast<std::size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shot_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Bytes 3, 7, 11 and so on are alpha; they are made opaque whatever the canvas pass left
    // there.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return pixels;
}

bool GlRenderer::Screenshot(const std::string& path, std::string* error) {
    return WritePng(path, static_cast<int>(width_), static_cast<int>(height_), ReadPixels(), error);
}

}  // namespace engine
