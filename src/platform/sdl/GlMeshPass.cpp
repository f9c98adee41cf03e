#include "platform/sdl/GlMeshPass.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/GlShaders.h"

namespace engine {

namespace {

constexpr int kShadowSize = 2048;

Color Linear(Color c, float scale) {
    auto f = [&](float v) { return std::pow(std::max(v, 0.0f), 2.2f) * scale; };
    return {f(c.r), f(c.g), f(c.b), 1};
}

Vec3 RgbOf(Color c) {
    return {c.r, c.g, c.b};
}

GlInstance Pack(const MeshInstance& in) {
    GlInstance out{};
    std::copy(std::begin(in.model.m), std::end(in.model.m), out.model);
    const float* m = in.model.m;
    // Inverse transpose of the upper 3x3, up to a positive factor the shader normalises away.
    Vec3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
    Vec3 r0 = c1.Cross(c2), r1 = c2.Cross(c0), r2 = c0.Cross(c1);
    float det = c0.Dot(r0);
    float sign = det < 0 ? -1.0f : 1.0f;
    const Vec3 cols[3] = {r0 * sign, r1 * sign, r2 * sign};
    for (int c = 0; c < 3; ++c) {
        out.normal[c * 4 + 0] = cols[c].x;
        out.normal[c * 4 + 1] = cols[c].y;
        out.normal[c * 4 + 2] = cols[c].z;
    }
    const Color& k = in.color;
    const Color& e = in.emission;
    const float color[4] = {k.r, k.g, k.b, k.a}, emission[4] = {e.r, e.g, e.b, e.a};
    std::copy_n(color, 4, out.color);
    std::copy_n(emission, 4, out.emission);
    out.material[0] = Clamp01(in.smoothness);
    out.material[1] = Clamp01(in.metallic);
    return out;
}

// World-space bounds of a mesh placed by `model`, grown into `lo` and `hi`.
void Grow(const GlMesh& mesh, const Mat4& model, Vec3& lo, Vec3& hi) {
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{i & 1 ? mesh.boundsMax.x : mesh.boundsMin.x,
                    i & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                    i & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
        Vec3 w = model.MultiplyPoint(corner);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
}

}  // namespace

GlMeshPass::GlMeshPass(MeshLibrary& library, GlTextureCache& textures) : textures_(textures) {
    glGenBuffers(1, &instanceBuffer_);
    meshes_ = std::make_unique<GlMeshCache>(library, instanceBuffer_);
}

std::unique_ptr<GlMeshPass> GlMeshPass::Create(MeshLibrary& library, GlTextureCache& textures,
                                               std::string* error) {
    std::unique_ptr<GlMeshPass> pass(new GlMeshPass(library, textures));
    pass->lit_ = GlProgram::Create("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error);
    pass->depth_ =
        GlProgram::Create("depth", shaders::kDepthVertex, shaders::kDepthFragment, error);
    pass->sprite_ =
        GlProgram::Create("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error);
    if (!pass->lit_ || !pass->depth_ || !pass->sprite_)
        return nullptr;

    glGenTextures(1, &pass->shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, pass->shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &pass->shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, pass->shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, pass->shadowTexture_,
                           0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (error)
            *error = "the shadow map framebuffer is incomplete";
        return nullptr;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                             -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    glGenVertexArrays(1, &pass->quadArray_);
    glGenBuffers(1, &pass->quadBuffer_);
    glBindVertexArray(pass->quadArray_);
    glBindBuffer(GL_ARRAY_BUFFER, pass->quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return pass;
}

GlMeshPass::~GlMeshPass() {
    meshes_.reset();
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteVertexArrays(1, &quadArray_);
    glDeleteBuffers(1, &quadBuffer_);
}

void GlMeshPass::Gather(const RenderList& list, std::vector<std::string>& problems) {
    instances_.clear();
    batches_.clear();
    blended_.clear();
    std::vector<std::size_t> seeThrough;
    for (const MeshBatch& batch : list.meshes) {
        if (batch.instances.empty())
            continue;
        std::string error;
        const GlMesh* mesh = meshes_->Find(batch.mesh, &error);
        if (!mesh) {
            problems.push_back(error);
            continue;
        }
        // Solid casters first, then solid non-casters; see-through ones go to the sorted list.
        Batch b{mesh, instances_.size(), 0, 0};
        for (const MeshInstance& in : batch.instances)
            if (!in.SeeThrough() && in.castShadows)
                instances_.push_back(Pack(in));
        b.casters = instances_.size() - b.first;
        for (const MeshInstance& in : batch.instances)
            if (!in.SeeThrough() && !in.castShadows)
                instances_.push_back(Pack(in));
        b.count = instances_.size() - b.first;
        if (b.count > 0)
            batches_.push_back(b);
    }
    // See-through instances follow the solid ones in the buffer.
    for (const MeshBatch& batch : list.meshes) {
        if (batch.instances.empty())
            continue;
        const GlMesh* mesh = meshes_->Find(batch.mesh, nullptr);
        if (!mesh)
            continue;
        for (const MeshInstance& in : batch.instances) {
            if (!in.SeeThrough())
                continue;
            Vec3 at{in.model.m[12], in.model.m[13], in.model.m[14]};
            blended_.push_back({list.camera.Depth(at), mesh, instances_.size()});
            instances_.push_back(Pack(in));
        }
    }
    for (std::size_t i = 0; i < list.sprites.size(); ++i) {
        const Mat4& m = list.sprites[i].model;
        blended_.push_back({list.camera.Depth({m.m[12], m.m[13], m.m[14]}), nullptr, i});
    }
    std::stable_sort(blended_.begin(), blended_.end(),
                     [](const Blended& a, const Blended& b) { return a.depth > b.depth; });

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (instances_.size() > instanceCapacity_) {
        instanceCapacity_ = std::max<std::size_t>(instances_.size() * 2, 256);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(GlInstance)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (!instances_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(instances_.size() * sizeof(GlInstance)),
                        instances_.data());
}

void GlMeshPass::FitShadow(const RenderList& list) {
    castsShadows_ = false;
    if (!list.light.shadows || list.light.shadowStrength <= 0)
        return;
    Vec3 f = list.light.direction.Normalized();
    if (f.SqrLength() < 0.5f)
        return;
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
    // Across the light: the casters' extent. Along it: everything that may catch a shadow.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi = -lo;
    float nearZ = 1e30f, farZ = -1e30f;
    for (const MeshBatch& batch : list.meshes) {
        const GlMesh* mesh = batch.instances.empty() ? nullptr : meshes_->Find(batch.mesh, nullptr);
        if (!mesh)
            continue;
        for (const MeshInstance& in : batch.instances) {
            Vec3 wlo{1e30f, 1e30f, 1e30f}, whi = -wlo;
            Grow(*mesh, in.model, wlo, whi);
            for (int i = 0; i < 8; ++i) {
                Vec3 c{i & 1 ? whi.x : wlo.x, i & 2 ? whi.y : wlo.y, i & 4 ? whi.z : wlo.z};
                Vec3 l = view.MultiplyPoint(c);
                nearZ = std::min(nearZ, l.z);
                farZ = std::max(farZ, l.z);
                if (in.SeeThrough() || !in.castShadows)
                    continue;
                castsShadows_ = true;
                lo = {std::min(lo.x, l.x), std::min(lo.y, l.y), lo.z};
                hi = {std::max(hi.x, l.x), std::max(hi.y, l.y), hi.z};
            }
        }
    }
    if (!castsShadows_)
        return;
    float pad = 0.02f * std::max(hi.x - lo.x, hi.y - lo.y) + 1e-3f;
    lo = lo - Vec3{pad, pad, 0};
    hi = hi + Vec3{pad, pad, 0};
    nearZ -= pad;
    farZ += pad;
    Mat4 proj;
    proj.m[0] = 2 / (hi.x - lo.x);
    proj.m[5] = 2 / (hi.y - lo.y);
    proj.m[10] = 2 / (farZ - nearZ);
    proj.m[12] = -(hi.x + lo.x) / (hi.x - lo.x);
    proj.m[13] = -(hi.y + lo.y) / (hi.y - lo.y);
    proj.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    lightViewProjection_ = proj * view;
    shadowTexelWorld_ = std::max(hi.x - lo.x, hi.y - lo.y) / kShadowSize;
}

void GlMeshPass::DrawShadowMap() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth_->Use();
    depth_->Set("uViewProjection", lightViewProjection_);
    for (const Batch& b : batches_) {
        if (b.casters == 0)
            continue;
        meshes_->Bind(*b.mesh, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.casters));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlMeshPass::DrawSolid(const RenderList& list) {
    const RenderLight& light = list.light;
    lit_->Use();
    lit_->Set("uViewProjection", viewProjection_);
    lit_->Set("uCameraPosition", list.camera.position);
    lit_->Set("uToLight", (-light.direction).Normalized());
    lit_->Set("uLightColor", RgbOf(Linear(light.color, light.intensity)));
    lit_->Set("uSky", RgbOf(Linear(light.skyColor, light.ambientIntensity)));
    lit_->Set("uGround", RgbOf(Linear(light.groundColor, light.ambientIntensity)));
    lit_->Set("uShadows", castsShadows_ ? 1 : 0);
    lit_->Set("uShadowStrength", Clamp01(light.shadowStrength));
    lit_->Set("uLightViewProjection", lightViewProjection_);
    lit_->Set("uShadowTexel", Vec2{1.0f / kShadowSize, 1.0f / kShadowSize});
    lit_->Set("uNormalBias", shadowTexelWorld_ * 1.5f);
    lit_->Set("uShadowMap", 0);
    lit_->Set("uOpaque", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view flips handedness, so outward faces arrive clockwise
    glDisable(GL_BLEND);
    for (const Batch& b : batches_) {
        meshes_->Bind(*b.mesh, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
    }
}

void GlMeshPass::DrawBlended(const RenderList& list, std::vector<std::string>& problems) {
    if (blended_.empty())
        return;
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const Blended& item : blended_) {
        if (item.mesh) {
            lit_->Use();
            lit_->Set("uOpaque", 0);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_CULL_FACE);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, shadowTexture_);
            meshes_->Bind(*item.mesh, item.index);
            glDrawElementsInstanced(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    1);
            continue;
        }
        const WorldSprite& s = list.sprites[item.index];
        std::string error;
        GLuint texture = textures_.Sprite(s.sprite, &error);
        if (!texture) {
            problems.push_back(error);
            continue;
        }
        sprite_->Use();
        sprite_->Set("uViewProjection", viewProjection_);
        sprite_->Set("uModel", s.model);
        sprite_->Set("uSize", s.size);
        sprite_->Set("uColor", s.color);
        sprite_->Set("uTexture", 0);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(quadArray_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlMeshPass::Draw(const RenderList& list, Vec2 size, GLuint target,
                      std::vector<std::string>& problems) {
    Gather(list, problems);
    FitShadow(list);
    if (castsShadows_)
        DrawShadowMap();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    const Color& bg = list.camera.background;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    viewProjection_ = list.camera.Projection(size.x / size.y) * list.camera.View();
    DrawSolid(list);
    DrawBlended(list, problems);
    glBindVertexArray(0);
}

}  // namespace engine
