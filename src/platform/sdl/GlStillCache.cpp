/*
 * Keeps a rendered picture in an offscreen framebuffer under a key. `Begin` grows the storage if
 * needed, records the key and clears the area to be drawn; `CopyInto` then blits that area into
 * another framebuffer. Storage grows but doesn't shrink, so the picture may fill just the
 * bottom-left part of the textures.
 */
#include "platform/sdl/GlStillCache.h"

#include <algorithm>

namespace engine {

GlStillCache::~GlStillCache() {
    Release();
}

void GlStillCache::Release() {
    // GL ignores the name 0, so this also works before anything was made and when called twice.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteTextures(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool GlStillCache::Make(int width, int height) {
    Release();
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                 GL_UNSIGNED_INT_24_8, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves the size at 0, so the next `Begin` with a real size tries again.
    if (!complete)
        Release();
    width_ = complete ? width : 0;
    height_ = complete ? height : 0;
    return complete;
}

bool GlStillCache::Begin(std::uint64_t key, int width, int height, Color background) {
    if ((width > width_ || height > height_) &&
        !Make(std::max(width, width_), std::max(height, height_))) {
        key_ = 0;
        return false;
    }
    // Recorded before any drawing, so `Holds` is true from here on and the caller must go on to
    // draw the picture.
    key_ = key;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    // `glClear` ignores the viewport, so the scissor limits it to the part in use.
    glScissor(0, 0, width, height);
    glClearColor(background.r, background.g, background.b, 1);
    glClearDepthf(1);
    glClearStencil(0);
    // Clearing obeys the write masks, and an earlier pass may have left them off.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    return true;
}

void GlStillCache::CopyInto(GLuint target, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // GL allows depth and stencil to be blitted only with nearest filtering.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace engine
