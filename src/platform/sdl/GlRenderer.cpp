#include "platform/sdl/GlRenderer.h"

#include <algorithm>

#include "platform/core/Diagnostics.h"
#include "platform/render/RenderPng.h"
#include "platform/sdl/GlCanvasPass.h"
#include "platform/sdl/GlMeshPass.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlShaders.h"
#include "platform/sdl/GlTextureCache.h"

namespace engine {

namespace {

// The regular face sits beside the bold one: "DejaVuSans-Bold.ttf" -> "DejaVuSans.ttf".
std::string RegularBeside(const std::string& boldPath) {
    std::string path = boldPath;
    if (auto at = path.rfind("-Bold"); at != std::string::npos)
        path.erase(at, 5);
    return path;
}

}  // namespace

GlRenderer::GlRenderer(Vec2 screenSize) : screen_(screenSize) {}

std::unique_ptr<GlRenderer> GlRenderer::Create(MeshLibrary& library, Vec2 screenSize,
                                               std::string* error) {
    if (screenSize.x < 1 || screenSize.y < 1) {
        if (error)
            *error = "the screen size must be positive";
        return nullptr;
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer(screenSize));
    std::vector<std::string> fresh;
    std::string why;
    r->bold_ = RenderFont::Load(MAGBEADS_FONT_PATH, &why);
    if (!r->bold_)
        fresh.push_back(why);
    r->regular_ = RenderFont::Load(RegularBeside(MAGBEADS_FONT_PATH), &why);
    if (!r->regular_)
        fresh.push_back(why + " (bold text stands in)");
    r->canvas_ = std::make_unique<RenderCanvas>(r->sprites_, r->regular_.get(), r->bold_.get());
    r->textures_ = std::make_unique<GlTextureCache>(r->sprites_);
    r->meshPass_ = GlMeshPass::Create(library, *r->textures_, error);
    if (!r->meshPass_)
        return nullptr;
    r->canvasPass_ = GlCanvasPass::Create(*r->textures_, error);
    if (!r->canvasPass_)
        return nullptr;
    r->present_ =
        GlProgram::Create("present", shaders::kPresentVertex, shaders::kPresentFragment, error);
    if (!r->present_)
        return nullptr;
    glGenVertexArrays(1, &r->emptyArray_);
    if (!r->MakeTargets(error))
        return nullptr;
    r->Report(fresh);
    return r;
}

GlRenderer::~GlRenderer() {
    canvasPass_.reset();
    meshPass_.reset();
    textures_.reset();
    present_.reset();
    glDeleteFramebuffers(1, &multisampled_);
    glDeleteRenderbuffers(1, &colorBuffer_);
    glDeleteRenderbuffers(1, &depthBuffer_);
    glDeleteFramebuffers(1, &resolved_);
    glDeleteTextures(1, &resolvedTexture_);
    glDeleteVertexArrays(1, &emptyArray_);
}

bool GlRenderer::MakeTargets(std::string* error) {
    auto w = static_cast<GLsizei>(screen_.x), h = static_cast<GLsizei>(screen_.y);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    GLsizei samples = std::min<GLsizei>(4, std::max<GLint>(maxSamples, 0));

    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &multisampled_);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glGenTextures(1, &resolvedTexture_);
    glBindTexture(GL_TEXTURE_2D, resolvedTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenerateMipmap(GL_TEXTURE_2D);
    glGenFramebuffers(1, &resolved_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolvedTexture_,
                           0);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete && error)
        *error = "the offscreen framebuffers are incomplete";
    return complete;
}

void GlRenderer::Report(std::vector<std::string>& fresh) {
    for (std::string& p : fresh) {
        if (std::find(problems_.begin(), problems_.end(), p) != problems_.end())
            continue;
        engine::Error() << "cannot draw: " << p;
        problems_.push_back(std::move(p));
    }
    fresh.clear();
}

void GlRenderer::Draw(const RenderList& list) {
    std::vector<std::string> fresh;
    meshPass_->Draw(list, screen_, multisampled_, fresh);
    canvas_->Build(list, screen_);
    fresh.insert(fresh.end(), canvas_->Problems().begin(), canvas_->Problems().end());
    canvasPass_->Draw(*canvas_, screen_, fresh);
    auto w = static_cast<GLint>(screen_.x), h = static_cast<GLint>(screen_.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Report(fresh);
}

void GlRenderer::Present(const SdlWindow& window) {
    PixelRect drawable = window.Drawable(), view = window.ScreenViewport();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.width, drawable.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glClearColor(0.07f, 0.08f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(view.x, view.y, view.width, view.height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resolvedTexture_);
    // Shrinking to less than half needs mipmaps to stay smooth; nearer sizes do with bilinear.
    bool small = view.width * 2 < static_cast<int>(screen_.x) ||
                 view.height * 2 < static_cast<int>(screen_.y);
    if (small)
        glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    small ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    present_->Use();
    present_->Set("uTexture", 0);
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

std::vector<std::uint8_t> GlRenderer::ReadPixels() const {
    auto w = static_cast<GLsizei>(screen_.x), h = static_cast<GLsizei>(screen_.y);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return pixels;
}

bool GlRenderer::Screenshot(const std::string& path, std::string* error) const {
    return WritePng(path, static_cast<int>(screen_.x), static_cast<int>(screen_.y), ReadPixels(),
                    error);
}

}  // namespace engine
