/*
 * Makes and aims a depth texture that records what a directional light sees. `LightView` gives a
 * pure rotation into light space, bounds grown in that space go to `Fit`, which wraps them in an
 * orthographic projection, and `Begin` then prepares the framebuffer for drawing casters. The
 * stored matrix serves both drawing into the map and looking it up later, so `Fit` has to come
 * before both.
 */
#include "platform/sdl/GlShadowMap.h"

#include <algorithm>
#include <cmath>

namespace engine {

void LightBounds::Grow(Vec3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

Mat4 LightView(Vec3 direction) {
    Vec3 f = direction.Normalized();
    // The helper axis must not be parallel to the light, or the cross product would shrink to
    // zero; a light nearly along z uses x instead.
    Vec3 up = std::abs(f.z) < 0.95f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    Vec3 r = up.Cross(f).Normalized(), u = f.Cross(r);
    Mat4 view;
    const Vec3 rows[3] = {r, u, f};
    for (int i = 0; i < 3; ++i) {
        view.m[0 * 4 + i] = rows[i].x;
        view.m[1 * 4 + i] = rows[i].y;
        view.m[2 * 4 + i] = rows[i].z;
        view.m[3 * 4 + i] = 0;
    }
    return view;
}

std::unique_ptr<GlShadowMap> GlShadowMap::Create(int size, std::string* error) {
    std::unique_ptr<GlShadowMap> map(new GlShadowMap(size));
    glGenTextures(1, &map->texture_);
    glBindTexture(GL_TEXTURE_2D, map->texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling compares a reference depth with the stored one and returns how lit it is, so
    // shaders need a shadow sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &map->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, map->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map->texture_, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment, so colour drawing and reading are turned off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        if (error)
            *error = "the shadow map framebuffer is incomplete";
        // The map's destructor frees the texture and framebuffer made so far.
        return nullptr;
    }
    return map;
}

GlShadowMap::~GlShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void GlShadowMap::Fit(const Mat4& view, const LightBounds& across, const LightBounds& along) {
    Vec3 lo = across.lo, hi = across.hi;
    // The constant keeps the width above zero for a single point. An extent of 10 by 5 gives a pad
    // of 0.201 and so a width of 10.402.
    float pad = 0.02f * std::max(hi.x - lo.x, hi.y - lo.y) + 1e-3f;
    lo = lo - Vec3{pad, pad, 0};
    hi = hi + Vec3{pad, pad, 0};
    float nearZ = along.lo.z - pad, farZ = along.hi.z + pad;
    Mat4 proj;
    proj.m[0] = 2 / (hi.x - lo.x);
    proj.m[5] = 2 / (hi.y - lo.y);
    // Positive, because light-space z already grows along the light: nearZ maps to -1 and farZ to
    // 1.
    proj.m[10] = 2 / (farZ - nearZ);
    proj.m[12] = -(hi.x + lo.x) / (hi.x - lo.x);
    proj.m[13] = -(hi.y + lo.y) / (hi.y - lo.y);
    proj.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    viewProjection_ = proj * view;
    texelWorld_ = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(size_);
}

void GlShadowMap::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    // `glClear` obeys the depth mask, so writes must be on before it.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light so that lit surfaces don't shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
}

}  // namespace engine
