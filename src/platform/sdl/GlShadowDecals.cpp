/*
 * Darkens moving casters' shadows onto an already drawn picture. `Begin` stores the frame's view,
 * light and floor and clears the rectangles, `AddCaster` turns world boxes into clip-space
 * rectangles using that state, and `Draw` uploads them as instances and multiplies the framebuffer
 * by the decal shader's output. That order matters, because `Draw` also inverts the matrix kept by
 * `Begin` to get from the screen back to the world.
 */
#include "platform/sdl/GlShadowDecals.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/GlShaders.h"

namespace engine {

namespace {

// z is left out, since a screen rectangle needs just x, y and the w to divide by.
struct Clip {
    float x, y, w;
};

Clip ToClip(const Mat4& m, Vec3 p) {
    const float* a = m.m;
    return {a[0] * p.x + a[4] * p.y + a[8] * p.z + a[12],
            a[1] * p.x + a[5] * p.y + a[9] * p.z + a[13],
            a[3] * p.x + a[7] * p.y + a[11] * p.z + a[15]};
}

Vec3 Linear(Color c, float scale) {
    // Negative channels are cut to 0 because `pow` of a negative base with exponent 2.2 is NaN.
    // The scale applies after the curve: 0.5 at scale 2 gives about 0.44.
    auto f = [&](float v) { return std::pow(std::max(v, 0.0f), 2.2f) * scale; };
    return {f(c.r), f(c.g), f(c.b)};
}

}  // namespace

Mat4 Inverted(const Mat4& m) {
    // Gauss-Jordan elimination with partial pivoting on [m | I], element (row, column) at
    // m[column * 4 + row].
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m.m[c * 4 + r];
            a[r][c + 4] = r == c ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::abs(a[r][c]) > std::abs(a[pivot][c]))
                pivot = r;
        // Without a usable pivot the matrix counts as singular, and dividing by it would blow up
        // the result.
        if (std::abs(a[pivot][c]) < 1e-12)
            return {};
        std::swap(a[c], a[pivot]);
        double scale = 1 / a[c][c];
        for (double& v : a[c])
            v *= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == c)
                continue;
            // Copied before the loop, which overwrites a[r][c] when k reaches c.
            double f = a[r][c];
            for (int k = 0; k < 8; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[c * 4 + r] = static_cast<float>(a[r][c + 4]);
    return out;
}

GlShadowDecals::GlShadowDecals() {
    glGenVertexArrays(1, &array_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    // Advances the attribute per instance, so the six vertices of a quad share one rectangle.
    glVertexAttribDivisor(0, 1);
    glBindVertexArray(0);
}

GlShadowDecals::~GlShadowDecals() {
    glDeleteVertexArrays(1, &array_);
    glDeleteBuffers(1, &buffer_);
}

GlProgram* GlShadowDecals::Program(int taps, std::vector<std::string>& problems) {
    std::unique_ptr<GlProgram>& program = programs_[taps >= 4 ? 0 : 1];
    // Built on first use. A failed build leaves the slot null, so the next call tries again and
    // reports again.
    if (!program) {
        std::string error;
        program = GlProgram::Create("shadow decal", shaders::kDecalVertex,
                                    shaders::DecalFragment(taps >= 4 ? 4 : 1), &error);
        if (!program)
            problems.push_back("the shadow decal shader: " + error);
    }
    return program.get();
}

void GlShadowDecals::Begin(const Mat4& viewProjection, Vec3 light, float floorY) {
    rects_.clear();
    viewProjection_ = viewProjection;
    light_ = light.Normalized();
    floorY_ = floorY;
}

void GlShadowDecals::AddCaster(const LightBounds& box) {
    // The box, and the box slid along the light down to the floor: the shadow lies between.
    float x0 = 1, y0 = 1, x1 = -1, y1 = -1;
    bool behind = false;
    // Bits 0 to 2 of i pick a corner and bit 3 slides it to the floor. A corner at y = 3 over
    // floor 0 with light_.y = -0.5 travels 6 units. A nearly level or rising light would need a
    // huge or backward slide, so the corner then stays put.
    for (int i = 0; i < 16; ++i) {
        Vec3 p{i & 1 ? box.hi.x : box.lo.x, i & 2 ? box.hi.y : box.lo.y,
               i & 4 ? box.hi.z : box.lo.z};
        if ((i & 8) != 0 && light_.y < -1e-3f)
            p = p + light_ * ((p.y - floorY_) / -light_.y);
        Clip c = ToClip(viewProjection_, p);
        // At or behind the eye the division by w would flip or explode the point, so the whole
        // screen is taken instead.
        if (c.w < 1e-3f) {
            behind = true;
            break;
        }
        x0 = std::min(x0, c.x / c.w);
        y0 = std::min(y0, c.y / c.w);
        x1 = std::max(x1, c.x / c.w);
        y1 = std::max(y1, c.y / c.w);
    }
    if (behind) {
        x0 = y0 = -1;
        x1 = y1 = 1;
    }
    constexpr float kMargin = 0.02f;  // the soft edge of the shadow reaches past its caster
    x0 = std::max(x0 - kMargin, -1.0f), y0 = std::max(y0 - kMargin, -1.0f);
    x1 = std::min(x1 + kMargin, 1.0f), y1 = std::min(y1 + kMargin, 1.0f);
    if (x0 >= x1 || y0 >= y1)
        return;
    rects_.insert(rects_.end(), {x0, y0, x1, y1});
}

void GlShadowDecals::Draw(const GlStillCache& cache, const GlShadowMap& moving,
                          const RenderLight& light, int taps, int width, int height,
                          std::vector<std::string>& problems) {
    if (rects_.empty())
        return;
    GlProgram* program = Program(taps, problems);
    if (!program)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Capacity counts floats, not bytes: five casters need 20, so 40 are allocated and later
    // growth is rarer.
    if (rects_.size() > capacity_) {
        capacity_ = rects_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(float)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(rects_.size() * sizeof(float)),
                    rects_.data());

    // What the mesh shader gives a surface facing up: direct light and fill, linear.
    Vec3 toLight = (-light.direction).Normalized();
    // Light wraps past the horizon: toLight.y of 1 gives 1, 0.3 gives 0.5, and -0.4 or less gives
    // 0.
    float wrapped = std::clamp((toLight.y + 0.4f) / 1.4f, 0.0f, 1.0f);
    program->Use();
    program->Set("uDepth", 0);
    program->Set("uMovingShadowMap", 1);
    // Read right to left: this view's clip space to world, then world to the shadow map's clip
    // space.
    program->Set("uScreenToLight", moving.ViewProjection() * Inverted(viewProjection_));
    program->Set("uViewport", Vec2{static_cast<float>(width), static_cast<float>(height)});
    program->Set("uDepthSize", cache.Allocated());
    program->Set("uShadowTexel", 1.0f / static_cast<float>(moving.Size()));
    program->Set("uDirect", Linear(light.color, light.intensity) * wrapped);
    program->Set("uFill", Linear(light.skyColor, light.ambientIntensity));
    program->Set("uShadowStrength", Clamp01(light.shadowStrength));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, moving.Texture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache.Depth());

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The result is source times destination, so white output leaves a pixel as it was.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    // A pixel passes while its stencil is 0 and is then incremented, so overlapping rectangles
    // cannot darken it twice. This needs the stencil to be 0 beforehand.
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glBindVertexArray(array_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(rects_.size() / 4));
    glBindVertexArray(0);
    // Stencil test, blending and depth writes are put back; depth testing and culling stay off for
    // whatever draws next.
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
