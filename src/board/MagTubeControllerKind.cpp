/*
 * Switches what the tube attracts and how it looks: a bead colour, a skin object, or nothing. Each
 * of the three setters records the new state first and refreshes the colour symbol only after the
 * beads are released and the meshes repainted, because the symbol is worked out from
 * `MagTubeIsOff` and `ballColor`. The model in the skin container is removed by the colour and
 * skin setters, and the skin setter then puts its own in.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "board/BallController.h"
#include "board/ColourSymbol.h"
#include "board/MagTubeController.h"
#include "game/GameManager.h"
#include "platform/components/Collider.h"
#include "platform/components/Rigidbody.h"
#include "platform/components/Tweens.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

namespace magbeads {

namespace {
// The pop of a new skin model: scale punch, seconds, swings and elasticity.
constexpr engine::Vec3 kModelPunch{0, 5, 0};
constexpr float kModelPunchDuration = 0.25f;
constexpr int kModelPunchVibrato = 15;
// The colour-assist symbol stands on the tube's front, towards the camera.
constexpr ColourSymbolPlacement kTubeSymbol{.size = 0.8f, .lift = 0.75f};
constexpr float kModelPunchElasticity = 10;
}  // namespace

void MagTubeController::SetMagTubeColor(BallColor color) {
    MagTubeIsOff = false;
    ballColor = color;
    ClearCapturedBalls();
    const GameManager* gm = Game();
    // The cast makes a negative value a huge index, so one size check covers both ends: with 6
    // schemes, 5 paints and 6 does not. Releasing the beads and clearing the skin model happen
    // either way.
    auto scheme = static_cast<size_t>(color);
    if (gm != nullptr && scheme < gm->ballColorSchemes.size()) {
        const BallColorScheme& s = gm->ballColorSchemes[scheme];
        PaintColorMeshes(s.BallColorMaterial);
        TintSprites(s.SpriteColor);
    }
    ClearSkinModel();
    ShowColourMark();
}

void MagTubeController::ShowColourMark() {
    const GameManager* gm = Game();
    // The null test comes first so that the later terms can read `gm`; without a game the symbol
    // is asked for as hidden, with no scheme.
    const bool shown = gm != nullptr && gm->ColourAssistOn() && !MagTubeIsOff &&
                       gm->skinMode == SkinMode::Standard;
    ShowColourSymbol(GetObject(), gm ? gm->SchemeOf(ballColor) : nullptr, shown, kTubeSymbol);
}

void MagTubeController::SetMagTubeSkin(SkinObject kind) {
    skinObject = kind;
    MagTubeIsOff = false;
    ClearCapturedBalls();
    const GameManager* gm = Game();
    const SkinObjectData* data = gm ? gm->GetSkinObjectData(kind) : nullptr;
    // A kind without data keeps the tube's previous look, though the kind is already recorded and
    // the beads are released.
    if (data == nullptr)
        return;
    PaintColorMeshes(gm->BaseSkinsMesh);
    for (const auto& handle : colorMeshes) {
        if (engine::MeshRenderer* r = handle.Get())
            r->material.color = data->SpriteColor;
    }
    TintSprites(data->SpriteColor);
    // The old model has to go before the new one comes: clearing takes the container's children
    // without telling them apart.
    ClearSkinModel();
    ShowColourMark();
    if (const engine::Object* prefab = data->skinObjectPrefab.Get())
        ShowSkinModel(*prefab);
}

void MagTubeController::SetMagTubeOff() {
    MagTubeIsOff = true;
    PaintColorMeshes(OffMaterial);
    ClearCapturedBalls();
    ShowColourMark();
}

// Each bead's `captured` flag is dropped together with the list, so a later exit finds nothing to
// unlist. Leaves put off for locked beads are forgotten too, and `LetGoOfBeadsThatLeftWhileLocked`
// will not act on them.
void MagTubeController::ClearCapturedBalls() {
    engine::Object* board = BoardObject();
    for (const auto& handle : capturedBalls) {
        if (BallController* ball = handle.Get()) {
            ball->captured = false;
            ball->GetObject().SetParent(board, true);
        }
    }
    capturedBalls.clear();
    leftWhileLocked_.clear();
}

void MagTubeController::SetSuctionTriggerRadius(float radius) {
    auto* capsule = GetObject().GetComponent<engine::CapsuleCollider>();
    // Written as a negated test so that NaN is refused along with zero and negative radii.
    if (capsule == nullptr || !(radius > 0))
        return;
    capsule->radius = radius;
    // The physics world takes a collider's shape when it is enabled: rebuild it.
    if (capsule->IsActiveAndEnabled()) {
        capsule->SetEnabled(false);
        capsule->SetEnabled(true);
    }
}

float MagTubeController::SuctionRadius() const {
    const auto* capsule = GetObject().GetComponent<engine::CapsuleCollider>();
    if (capsule == nullptr)
        return 0;
    // The larger sideways scale counts and its sign does not: radius 0.5 under a scale of x 2, z
    // -3 gives 1.5.
    const engine::Vec3 scale = GetTransform().LossyScale();
    return capsule->radius * std::max(std::abs(scale.x), std::abs(scale.z));
}

void MagTubeController::PaintColorMeshes(const std::shared_ptr<const engine::Material>& material) {
    if (!material)
        return;
    for (const auto& handle : colorMeshes) {
        if (engine::MeshRenderer* r = handle.Get())
            r->SetMaterial(material);
    }
}

// The tint's own alpha is ignored. The first live sprite's alpha is given to them all: if it is
// 0.4, the others become 0.4 too.
void MagTubeController::TintSprites(engine::Color tint) {
    float alpha = 1;
    bool first = true;
    for (const auto& handle : sprites) {
        engine::SpriteRenderer* s = handle.Get();
        if (s == nullptr)
            continue;
        if (first) {
            alpha = s->color.a;
            first = false;
        }
        s->color = {tint.r, tint.g, tint.b, alpha};
    }
}

void MagTubeController::ClearSkinModel() {
    engine::Object* container = SkinObjectContainer.Get();
    if (container == nullptr)
        return;
    for (size_t i = 0; i < container->ChildCount(); ++i)
        GetScene().Destroy(&container->Child(i));
}

void MagTubeController::ShowSkinModel(const engine::Object& prefab) {
    engine::Object* container = SkinObjectContainer.Get();
    if (container == nullptr)
        return;
    engine::Scene& scene = GetScene();
    engine::Object* model = scene.Instantiate(prefab, container);
    engine::Transform& t = model->GetTransform();
    t.SetLocalPosition({});
    t.SetLocalScale({SkinObjectScale, SkinObjectScale, SkinObjectScale});
    // Only a model: no collider, body or bead behaviour. Colliders go first so that none is
    // left behind as static scenery when the body goes.
    std::vector<engine::Collider*> colliders;
    model->GetComponentsInChildren(colliders, true);
    for (engine::Collider* c : colliders)
        c->SetEnabled(false);
    if (auto* body = model->GetComponent<engine::Rigidbody>())
        body->SetEnabled(false);
    if (auto* ball = model->GetComponent<BallController>())
        ball->SetEnabled(false);
    // Without the tween service the model simply appears at `SkinObjectScale`, which is already
    // set by now.
    if (engine::TweenManager* tweens = scene.GetService<engine::TweenManager>()) {
        engine::Tweens::PunchScale(*tweens, t, kModelPunch, kModelPunchDuration, kModelPunchVibrato,
                                   kModelPunchElasticity);
    }
}

}  // namespace magbeads
