/*
 * Turns a render list into a drawn frame. `Gather` packs the instances into one array, the solid
 * ones batch by batch and the see-through ones after them, and `Upload` sends it to the one buffer
 * that the meshes read, so later steps need only indices into it. `MarkStill` and `EnsureMaps`
 * must come before `DrawShadows`, whose flags then tell the lit drawing which shadow maps to use.
 * With split shadows, hashes of the content decide whether the still map and the cached picture
 * can be used again. Blended items come last, over the finished solid world.
 */
#include "platform/sdl/GlMeshPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/GlShaders.h"

namespace engine {

namespace {

// Frames a batch's casters must keep their place before their shadow is kept from frame to
// frame: beads that merely pause stay in the map drawn each frame.
constexpr int kStillFrames = 30;

// Which casters a shadow map is drawn from.
enum Casters { kAll, kStill, kMoving };

// Raises to the power 2.2 first and scales afterwards, so intensity acts on linear light: 0.5 at
// scale 2 gives about 0.22 * 2 = 0.44. Negative channels are raised to zero because a negative
// base with a fractional power is not a number.
Color Linear(Color c, float scale) {
    auto f = [&](float v) { return std::pow(std::max(v, 0.0f), 2.2f) * scale; };
    return {f(c.r), f(c.g), f(c.b), 1};
}

Vec3 RgbOf(Color c) {
    return {c.r, c.g, c.b};
}

GlInstance Pack(const MeshInstance& in) {
    // Zeroing matters beyond tidiness: `MarkStill` hashes the raw bytes, so the padding floats
    // must be the same each frame.
    GlInstance out{};
    std::copy(std::begin(in.model.m), std::end(in.model.m), out.model);
    const float* m = in.model.m;
    // Inverse transpose of the upper 3x3, up to a positive factor the shader normalises away.
    Vec3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
    // Cross products of the columns give the inverse transpose times the determinant, with no
    // division that a flattened model could turn into one by zero. A scale of (2, 1, 1) gives the
    // diagonal (1, 2, 2), twice the true (0.5, 1, 1), which has the same direction once
    // normalised.
    Vec3 r0 = c1.Cross(c2), r1 = c2.Cross(c0), r2 = c0.Cross(c1);
    float det = c0.Dot(r0);
    // A mirroring model has a negative determinant, which would leave the normals pointing
    // inwards.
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

// A mesh's world-space bounds when placed by `model`.
LightBounds WorldBox(const GlMesh& mesh, const Mat4& model) {
    LightBounds world;
    // The low three bits of `i` pick the low or high side for x, y and z: 5, binary 101, takes max
    // x, min y, max z. All eight corners are needed because a rotation can make any of them the
    // outermost.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{i & 1 ? mesh.boundsMax.x : mesh.boundsMin.x,
                    i & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                    i & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
        world.Grow(model.MultiplyPoint(corner));
    }
    return world;
}

// The corners of a world box seen from the light.
void GrowSeen(const LightBounds& world, const Mat4& lightView, LightBounds& out) {
    // Boxes an existing box again, so the result can be looser than the mesh itself but still
    // encloses it.
    for (int i = 0; i < 8; ++i) {
        Vec3 c{i & 1 ? world.hi.x : world.lo.x, i & 2 ? world.hi.y : world.lo.y,
               i & 4 ? world.hi.z : world.lo.z};
        out.Grow(lightView.MultiplyPoint(c));
    }
}

void Join(LightBounds& into, const LightBounds& b) {
    // The limits of an empty box stand for no real point and must not stretch the other one.
    if (b.Empty())
        return;
    into.Grow(b.lo);
    into.Grow(b.hi);
}

// FNV-1a over raw bytes, folded into `hash`.
std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

// Sorts a tap count into one of the three slots of `lit_`: 25 and up, 4 to 24, and below 4. Counts
// in the same range share the program that was compiled first for that slot.
int TapsIndex(int taps) {
    return taps >= 25 ? 0 : taps >= 4 ? 1 : 2;
}

}  // namespace

GlMeshPass::GlMeshPass(MeshLibrary& library, GlTextureCache& textures) : textures_(textures) {
    // The buffer needs its name before the mesh cache is made, since the cache keeps that name for
    // pointing the instance attributes.
    glGenBuffers(1, &instanceBuffer_);
    meshes_ = std::make_unique<GlMeshCache>(library, instanceBuffer_);
}

std::unique_ptr<GlMeshPass> GlMeshPass::Create(MeshLibrary& library, GlTextureCache& textures,
                                               const QualitySettings& quality, std::string* error) {
    std::unique_ptr<GlMeshPass> pass(new GlMeshPass(library, textures));
    // Only the lit program for the starting quality is compiled here; `Lit` makes the others when
    // a frame first asks for them.
    int first = TapsIndex(quality.shadowTaps);
    pass->lit_[first] = GlProgram::Create("mesh", shaders::kMeshVertex,
                                          shaders::MeshFragment(quality.shadowTaps), error);
    pass->depth_ =
        GlProgram::Create("depth", shaders::kDepthVertex, shaders::kDepthFragment, error);
    pass->sprite_ =
        GlProgram::Create("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error);
    // Returning here destroys the half-built pass. Its quad names are still 0, which the GL delete
    // calls ignore.
    if (!pass->lit_[first] || !pass->depth_ || !pass->sprite_)
        return nullptr;

    // Two triangles forming a unit square centred on the origin, two floats per corner.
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
    glDeleteVertexArrays(1, &quadArray_);
    glDeleteBuffers(1, &quadBuffer_);
}

GlProgram* GlMeshPass::Lit(int taps, std::vector<std::string>& problems) {
    std::unique_ptr<GlProgram>& program = lit_[TapsIndex(taps)];
    if (!program) {
        std::string error;
        program =
            GlProgram::Create("mesh", shaders::kMeshVertex, shaders::MeshFragment(taps), &error);
        if (!program)
            problems.push_back("the mesh shader with " + std::to_string(taps) +
                               " shadow taps: " + error);
    }
    if (program)
        return program.get();
    for (auto& other : lit_)  // a level whose shader failed draws with one that compiled
        if (other)
            return other.get();
    return nullptr;
}

void GlMeshPass::Gather(const RenderList& list, std::vector<std::string>& problems) {
    instances_.clear();
    casterBoxes_.clear();
    batches_.clear();
    blended_.clear();
    everything_ = {};
    // Starts above any real height so that the first box replaces it.
    floorY_ = 1e30f;
    Vec3 toward = list.light.direction;
    // A direction of almost no length gives nothing to aim a light view along, so shadows are left
    // off for the frame.
    lightOn_ = list.light.shadows && list.light.shadowStrength > 0 && toward.SqrLength() > 1e-6f;
    if (lightOn_)
        lightView_ = LightView(toward);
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
        Batch b{mesh, instances_.size(), 0, 0, {}, false};
        for (const MeshInstance& in : batch.instances) {
            LightBounds box = WorldBox(*mesh, in.model);
            floorY_ = std::min(floorY_, box.lo.y);
            // Non-casters and see-through instances count here too, because they can receive
            // shadows and so belong in the depth range handed to the shadow maps.
            if (lightOn_)
                GrowSeen(box, lightView_, everything_);
            if (!in.SeeThrough() && in.castShadows) {
                instances_.push_back(Pack(in));
                casterBoxes_.push_back(box);
                if (lightOn_)
                    GrowSeen(box, lightView_, b.casterBounds);
            }
        }
        // Casters sit at the front of the batch, so one range serves both passes. With `first` 10,
        // two casters, two other solids and one see-through instance, `casters` is 2 and `count`
        // is 4: the shadow pass draws 10 and 11, the lit pass 10 to 13.
        b.casters = instances_.size() - b.first;
        for (const MeshInstance& in : batch.instances)
            if (!in.SeeThrough() && !in.castShadows)
                instances_.push_back(Pack(in));
        // Adds blank boxes for the non-casters, so that an index into `instances_` finds the
        // matching box in `casterBoxes_` for the next batch as well.
        casterBoxes_.resize(instances_.size());
        b.count = instances_.size() - b.first;
        if (b.count > 0)
            batches_.push_back(b);
        // See-through instances go after every solid one, so they are packed in a second walk.
    }
    for (const MeshBatch& batch : list.meshes) {
        if (batch.instances.empty())
            continue;
        // A refused name was already reported in the first walk, so no error is asked for.
        const GlMesh* mesh = meshes_->Find(batch.mesh, nullptr);
        if (!mesh)
            continue;
        for (const MeshInstance& in : batch.instances) {
            if (!in.SeeThrough())
                continue;
            // Elements 12 to 14 hold the translation, so an item is sorted by its origin and not
            // by its nearest point.
            Vec3 at{in.model.m[12], in.model.m[13], in.model.m[14]};
            blended_.push_back({list.camera.Depth(at), mesh, instances_.size()});
            instances_.push_back(Pack(in));
        }
    }
    for (std::size_t i = 0; i < list.sprites.size(); ++i) {
        const Mat4& m = list.sprites[i].model;
        blended_.push_back({list.camera.Depth({m.m[12], m.m[13], m.m[14]}), nullptr, i});
    }
    // Farthest first, as blending needs. The stable sort keeps items of equal depth in list order,
    // so they do not swap places between frames.
    std::stable_sort(blended_.begin(), blended_.end(),
                     [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
}

void GlMeshPass::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Reserves twice what is needed so that a slowly growing scene seldom reallocates: 300
    // instances reserve 600, and the next growth comes at 601. The buffer keeps its name, so
    // vertex arrays that refer to it stay valid.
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

// Hashes each batch's packed instances and counts the frames in a row with the same hash. A change
// sets the count to 0, and the batch is still again at the thirtieth unchanged frame after it.
// Colours and materials are hashed along with places, so a change of tint counts as movement too.
// The place of a batch within `instances_` is left out, so other batches growing or shrinking do
// not disturb it.
void GlMeshPass::MarkStill() {
    stillContent_ = 14695981039346656037ull;
    for (Batch& b : batches_) {
        std::uint64_t hash = 14695981039346656037ull;
        for (std::size_t i = b.first; i < b.first + b.count; ++i)
            hash = Mix(hash, &instances_[i], sizeof instances_[i]);
        // An instance that stops casting can leave the packed bytes as they were, yet the shadow
        // map must change.
        hash = Mix(hash, &b.casters, sizeof b.casters);
        // A batch first met counts as still: a single frame (a screenshot) gets the finer map.
        auto [at, fresh] = stillness_.try_emplace(b.mesh, Stillness{hash, kStillFrames});
        Stillness& s = at->second;
        s.frames = fresh || s.hash == hash ? s.frames + 1 : 0;
        s.hash = hash;
        b.still = s.frames >= kStillFrames;
        if (b.still) {
            // Folding in the mesh as well as its hash makes the total change when a batch joins or
            // leaves the still ones, which forces the still map and the cached picture to be
            // redrawn.
            stillContent_ = Mix(stillContent_, &b.mesh, sizeof b.mesh);
            stillContent_ = Mix(stillContent_, &hash, sizeof hash);
        }
    }
}

bool GlMeshPass::EnsureMaps(const QualitySettings& quality, std::vector<std::string>& problems) {
    auto ensure = [&](std::unique_ptr<GlShadowMap>& map, int size) {
        if (map && map->Size() == size)
            return true;
        std::string error;
        map = GlShadowMap::Create(size, &error);
        // A newly made map holds nothing yet, so the still casters must be drawn into it whatever
        // their key.
        stillKey_ = 0;
        if (!map)
            problems.push_back(error);
        return map != nullptr;
    };
    bool ok = ensure(firstMap_, quality.shadowSize);
    // `ensure` stands before `ok` so that the second map is made, and its error reported, even
    // when the first one failed.
    if (quality.splitShadows)
        ok = ensure(movingMap_, quality.movingShadowSize) && ok;
    return ok;
}

// Draws depth only, and from each batch only the `casters` at its front. `which` picks the batches
// by their `still` flag; `kAll` takes both sorts.
void GlMeshPass::DrawCasters(const GlShadowMap& map, int which) const {
    map.Begin();
    depth_->Use();
    depth_->Set("uViewProjection", map.ViewProjection());
    for (const Batch& b : batches_) {
        if (b.casters == 0 || (which == kStill && !b.still) || (which == kMoving && b.still))
            continue;
        meshes_->Bind(*b.mesh, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.casters));
    }
    // Polygon offset is meant for shadow depth alone and must not reach the lit drawing that
    // follows.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Fits and draws the maps needed this frame and leaves `firstCasts_` and `movingCasts_` for the
// lit passes. Without split shadows the first map takes every caster; with them it takes the still
// ones and is redrawn only when its key changes, while the moving map is redrawn each frame that
// has moving casters.
void GlMeshPass::DrawShadows(const RenderList& list, const QualitySettings& quality) {
    firstCasts_ = movingCasts_ = false;
    if (!lightOn_)
        return;
    LightBounds all, still, moving;
    for (const Batch& b : batches_) {
        Join(all, b.casterBounds);
        Join(b.still ? still : moving, b.casterBounds);
    }
    if (!quality.splitShadows) {
        firstCasts_ = !all.Empty();
        if (firstCasts_) {
            firstMap_->Fit(lightView_, all, everything_);
            DrawCasters(*firstMap_, kAll);
        }
        return;
    }
    // The still map is aimed at the still casters alone, so that nothing moving re-aims it:
    // what lies nearer the light than all of them is lit by them, which is so.
    std::uint64_t key = Mix(stillContent_, &list.light.direction, sizeof list.light.direction);
    // Setting the lowest bit makes every key odd, so it cannot equal the 0 in `stillKey_` that
    // forces a redraw.
    key |= 1;  // never the "draw again" mark
    firstCasts_ = !still.Empty();
    if (firstCasts_ && key != stillKey_) {
        firstMap_->Fit(lightView_, still, still);
        DrawCasters(*firstMap_, kStill);
    }
    // With no still casters nothing was drawn, so the map must not be taken as current when some
    // appear later.
    stillKey_ = firstCasts_ ? key : 0;
    movingCasts_ = !moving.Empty();
    if (movingCasts_) {
        // The range starts at the moving casters but runs on to the far end of everything, so that
        // what lies behind them can still be compared with the map. If everything spans z 2 to 50
        // and the movers 10 to 12, the range is 10 to 50.
        LightBounds along = everything_;
        along.lo.z = moving.lo.z;
        movingMap_->Fit(lightView_, moving, along);
        DrawCasters(*movingMap_, kMoving);
    }
}

void GlMeshPass::SetShadowUniforms(GlProgram& program) const {
    program.Set("uShadows", firstCasts_ ? 1 : 0);
    program.Set("uMovingShadows", movingCasts_ ? 1 : 0);
    if (firstCasts_) {
        program.Set("uLightViewProjection", firstMap_->ViewProjection());
        program.Set("uShadowTexel", 1.0f / static_cast<float>(firstMap_->Size()));
        // The bias is one and a half shadow texels in world units, so it grows with the area the
        // map covers: texels of 0.02 give 0.03.
        program.Set("uNormalBias", firstMap_->TexelWorld() * 1.5f);
    }
    if (movingCasts_) {
        program.Set("uMovingLightViewProjection", movingMap_->ViewProjection());
        program.Set("uMovingShadowTexel", 1.0f / static_cast<float>(movingMap_->Size()));
        program.Set("uMovingNormalBias", movingMap_->TexelWorld() * 1.5f);
    }
    // These are texture units, and they must match the ones `BindShadowMaps` fills: 0 for the
    // first map, 1 for the moving one.
    program.Set("uShadowMap", 0);
    program.Set("uMovingShadowMap", 1);
}

void GlMeshPass::BindShadowMaps() const {
    // Unit 1 is bound first so that unit 0 is left active afterwards.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, movingCasts_ ? movingMap_->Texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, firstCasts_ ? firstMap_->Texture() : 0);
}

// Draws the solid part of the batches chosen by `which`, casters or not. It sets the depth,
// culling and blend state it needs itself, as the passes before it may have left any other.
void GlMeshPass::DrawSolid(const RenderList& list, GlProgram& lit, int which, bool movingShadows) {
    const RenderLight& light = list.light;
    lit.Use();
    lit.Set("uViewProjection", viewProjection_);
    lit.Set("uCameraPosition", list.camera.position);
    lit.Set("uToLight", (-light.direction).Normalized());
    lit.Set("uLightColor", RgbOf(Linear(light.color, light.intensity)));
    lit.Set("uSky", RgbOf(Linear(light.skyColor, light.ambientIntensity)));
    lit.Set("uGround", RgbOf(Linear(light.groundColor, light.ambientIntensity)));
    lit.Set("uShadowStrength", Clamp01(light.shadowStrength));
    SetShadowUniforms(lit);
    // Must follow `SetShadowUniforms`, which has just set this from `movingCasts_`.
    if (!movingShadows)
        lit.Set("uMovingShadows", 0);
    lit.Set("uOpaque", 1);
    BindShadowMaps();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view flips handedness, so outward faces arrive clockwise
    glDisable(GL_BLEND);
    for (const Batch& b : batches_) {
        if ((which == kStill && !b.still) || (which == kMoving && b.still))
            continue;
        meshes_->Bind(*b.mesh, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
    }
}

void GlMeshPass::DrawBlended(const RenderList& list, GlProgram& lit,
                             std::vector<std::string>& problems) {
    if (blended_.empty())
        return;
    glEnable(GL_BLEND);
    // See-through items are still tested against solid depth but write none, so they do not hide
    // one another.
    glDepthMask(GL_FALSE);
    for (const Blended& item : blended_) {
        if (item.mesh) {
            // Meshes and sprites mix freely in depth order, so each item sets its own program,
            // blending and culling. The shadow maps are bound again because a sprite puts its
            // texture on unit 0.
            lit.Use();
            lit.Set("uOpaque", 0);
            lit.Set("uMovingShadows", movingCasts_ ? 1 : 0);
            // Alpha has its own source factor so that it is not multiplied by itself: alpha 0.5
            // over an opaque target stays 0.5 + 0.5 = 1, where the colour factors would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_CULL_FACE);
            BindShadowMaps();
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
        // The source factor of one takes the sprite's colour as already multiplied by its alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // A flat quad has to show from both sides, whichever way its model turns it.
        glDisable(GL_CULL_FACE);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(quadArray_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    // Depth writes must be back on for later passes, since a depth clear also obeys this mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Starts the frame from the cached picture of the still world, then adds what moves. The key
// covers what that picture depends on here: still batches, light, view, background, size and
// shadow taps. Any camera movement therefore redraws it.
void GlMeshPass::DrawFromCache(const RenderList& list, const QualitySettings& quality,
                               GlProgram& lit, int width, int height, GLuint target,
                               std::vector<std::string>& problems) {
    const RenderLight& l = list.light;
    const float light[] = {
        l.direction.x,   l.direction.y,      l.direction.z,    l.color.r,
        l.color.g,       l.color.b,          l.intensity,      l.skyColor.r,
        l.skyColor.g,    l.skyColor.b,       l.groundColor.r,  l.groundColor.g,
        l.groundColor.b, l.ambientIntensity, l.shadowStrength, l.shadows ? 1.0f : 0.0f};
    std::uint64_t key = Mix(stillContent_, light, sizeof light);
    key = Mix(key, &viewProjection_, sizeof viewProjection_);
    key = Mix(key, &list.camera.background, sizeof list.camera.background);
    const int size[3] = {width, height, quality.shadowTaps};
    key = Mix(key, size, sizeof size) | 1;
    if (!cache_.Holds(key)) {
        if (!cache_.Begin(key, width, height, list.camera.background)) {
            problems.emplace_back("the still-world cache framebuffer is incomplete");
            return;
        }
        // The picture outlives this frame, so shadows of moving things are kept out of it; the
        // decals lay them on the copy instead.
        DrawSolid(list, lit, kStill, false);
    }
    cache_.CopyInto(target, width, height);
    glViewport(0, 0, width, height);
    if (movingCasts_) {
        if (!decals_)
            decals_ = std::make_unique<GlShadowDecals>();
        decals_->Begin(viewProjection_, list.light.direction, floorY_);
        for (const Batch& b : batches_)
            if (!b.still)
                for (std::size_t i = b.first; i < b.first + b.casters; ++i)
                    decals_->AddCaster(casterBoxes_[i]);
        decals_->Draw(cache_, *movingMap_, list.light, quality.shadowTaps, width, height, problems);
    }
    // Movers are drawn after the decals and sample the moving map themselves, so their shadows on
    // one another come from the shader.
    DrawSolid(list, lit, kMoving, true);
}

void GlMeshPass::Draw(const RenderList& list, const QualitySettings& quality, int width, int height,
                      float aspect, GLuint target, std::vector<std::string>& problems) {
    GlProgram* lit = Lit(quality.shadowTaps, problems);
    Gather(list, problems);
    Upload();
    if (quality.splitShadows)
        MarkStill();
    else
        stillKey_ = 0;  // the first map will hold everything, not only what stands still
    // Without its maps the world is still drawn and lit, only without shadows.
    if (!EnsureMaps(quality, problems))
        lightOn_ = false;
    DrawShadows(list, quality);
    viewProjection_ = list.camera.Projection(aspect) * list.camera.View();
    if (!lit)
        return;
    if (quality.splitShadows) {
        DrawFromCache(list, quality, *lit, width, height, target, problems);
    } else {
        // This path does not keep the cached picture up to date, so a later return to split
        // shadows must start with a fresh one.
        cache_.Forget();
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
        const Color& bg = list.camera.background;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClearDepthf(1);
        glDepthMask(GL_TRUE);
        // The target may be larger than the part drawn at this scale: clear only that part.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, width, height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        DrawSolid(list, *lit, kAll, true);
    }
    DrawBlended(list, *lit, problems);
    // The index buffer binding belongs to the bound vertex array, so leaving one bound would let
    // later code change it.
    glBindVertexArray(0);
}

}  // namespace engine
