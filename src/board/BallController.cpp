/*
 * Runs a bead's colour, highlight, physics state and knock sounds, and gives skin objects the same
 * kind of highlight. InitBall or InitSkinObject comes first, since they set the manager and the
 * default scale, and for skin objects the colours a highlight settles back to. SetKinematic and
 * SetNonKinematic switch the body, while ballIsReturningToBoard, raised by ReturnBallToBoard,
 * keeps SetNonKinematic from freeing it in mid-air. The manager is looked up and checked at each
 * later use, so a bead without one skips the mark, the return move and the sound.
 */
#include "board/BallController.h"

#include <algorithm>

#include "board/ColourSymbol.h"
#include "board/HomeCompartmentController.h"
#include "game/GameManager.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

namespace magbeads {

namespace {
constexpr float kHighlightDuration = 0.5f;
constexpr engine::Ease kHighlightEase = engine::Ease::InOutQuad;
// A bead higher than this is in the tube or in the air: its contacts make no sound.
constexpr float kSilentAboveHeight = 1.25f;
// Slower contacts than this make no sound.
constexpr float kMinKnockSpeed = 5;
// The symbol sits on the side of the bead that faces the camera and covers most of it.
constexpr ColourSymbolPlacement kBeadSymbol{.size = 0.15f, .lift = 0.105f};

// Scales alpha too and clamps nothing: (0.2, 0.4, 0, 1) times 2 is (0.4, 0.8, 0, 2).
engine::Color Times(engine::Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
}  // namespace

void BallController::Describe(engine::FieldList<BallController>& f) {
    f.Field("isSkinObject", &BallController::isSkinObject)
        .Field("ballColor", &BallController::ballColor)
        .Field("skinObject", &BallController::skinObject)
        .Field("BallHighlightColor", &BallController::BallHighlightColor)
        .Field("enableEmissionHighlight", &BallController::enableEmissionHighlight)
        .Field("enableMainColorHighlight", &BallController::enableMainColorHighlight)
        .Field("mesh", &BallController::mesh)
        .Field("skinnedMesh", &BallController::skinnedMesh)
        .Field("collider", &BallController::collider)
        .Field("kinematicAfterDuration", &BallController::kinematicAfterDuration,
               engine::Range{0, 60})
        .Field("SuppressCollisionAudio", &BallController::SuppressCollisionAudio);
}

// Looks at the direct parent of the collider's object and no further, so the bead's collider has
// to sit exactly one level below the bead.
BallController* BallController::FromCollider(const engine::Collider& c) {
    engine::Object* parent = c.GetObject().Parent();
    return parent != nullptr ? parent->GetComponent<BallController>() : nullptr;
}

engine::Rigidbody* BallController::Body() const {
    return GetObject().GetComponent<engine::Rigidbody>();
}

// May be null; callers check.
engine::MeshRenderer* BallController::Renderer() const {
    return useSkinnedMesh ? skinnedMesh.Get() : mesh.Get();
}

// Walks up the parents, because a bead under an object that is about to be destroyed counts as
// well, even when its own flag is not set.
bool BallController::IsBeingDestroyed() const {
    for (const engine::Object* o = &GetObject(); o != nullptr; o = o->Parent()) {
        if (o->IsDestroyPending())
            return true;
    }
    return false;
}

void BallController::InitBall(BallColor color, GameManager& manager) {
    gameManager = &manager;
    ballColor = color;
    auto scheme = static_cast<size_t>(color);
    // A colour without a scheme keeps the old material and highlight colour, though ballColor has
    // already changed.
    if (scheme < manager.ballColorSchemes.size()) {
        const BallColorScheme& s = manager.ballColorSchemes[scheme];
        if (engine::MeshRenderer* r = mesh.Get())
            r->SetMaterial(s.BallColorMaterial);
        BallHighlightColor = s.BallHighlightColor;
    }
    downScaled = false;
    // Takes the present x scale as the full size, so this has to run while the bead is not shrunk
    // and is scaled evenly.
    defaultScale = GetTransform().LocalScale().x;
    ShowColourMark();
}

void BallController::ShowColourMark() {
    const GameManager* gm = gameManager.Get();
    const bool shown = gm != nullptr && gm->ColourAssistOn() && !isSkinObject;
    ShowColourSymbol(GetObject(), gm ? gm->SchemeOf(ballColor) : nullptr, shown, kBeadSymbol);
}

void BallController::InitSkinObject(GameManager& manager) {
    gameManager = &manager;
    // The skinned mesh is used only when no plain mesh is set; Renderer below depends on this
    // choice.
    useSkinnedMesh = !mesh.IsValid();
    downScaled = false;
    defaultScale = GetTransform().LocalScale().x;
    const engine::MeshRenderer* r = Renderer();
    if (r == nullptr)
        return;
    // Has to be read before the first highlight: during a flash it would take the flash colour for
    // the default.
    if (enableEmissionHighlight)
        defaultEmissionColor = r->material.emissionColor;
    if (enableMainColorHighlight)
        defaultMainColor = r->material.color;
}

void BallController::HighlightBall() {
    engine::MeshRenderer* r = Renderer();
    engine::TweenManager* tweens = GetScene().GetService<engine::TweenManager>();
    if (r == nullptr || tweens == nullptr)
        return;
    if (!isSkinObject) {
        // Ends a flash still running, so that two tweens do not pull at the same colour.
        tweens->Kill(&r->material);
        // Settles on the scheme's own colour where there is one. The present colour may be halfway
        // through an earlier flash, and settling on it would leave the bead tinted.
        engine::Color settle = r->material.color;
        if (const GameManager* gm = gameManager.Get()) {
            auto scheme = static_cast<size_t>(ballColor);
            if (scheme < gm->ballColorSchemes.size() &&
                gm->ballColorSchemes[scheme].BallColorMaterial)
                settle = gm->ballColorSchemes[scheme].BallColorMaterial->color;
        }
        FlashColor(*r, false, BallHighlightColor, settle);
        return;
    }
    // One kill ahead of both flashes: they share the material as their target, so a kill between
    // them would end the emission flash just started.
    if (enableEmissionHighlight || enableMainColorHighlight)
        tweens->Kill(&r->material);
    if (enableEmissionHighlight)
        FlashColor(*r, true, Times(defaultEmissionColor, 2), defaultEmissionColor);
    if (enableMainColorHighlight)
        FlashColor(*r, false, engine::Color::White(), defaultMainColor);
}

// Sets the flash colour at once, then eases it back to `settle` over half a second.
void BallController::FlashColor(engine::MeshRenderer& renderer, bool emission, engine::Color flash,
                                engine::Color settle) {
    engine::TweenManager* tweens = GetScene().GetService<engine::TweenManager>();
    engine::Material* m = &renderer.material;
    engine::Color& property = emission ? m->emissionColor : m->color;
    property = flash;
    // The lambdas hold a raw pointer into the renderer's material; this handle lets the tween tell
    // whether the renderer still exists.
    engine::Handle<engine::MeshRenderer> alive(&renderer);
    engine::Color* target = &property;
    tweens
        ->To<engine::Color>(
            engine::TweenTarget(m, [alive] { return alive.IsValid(); }),
            [target] { return *target; }, [target](engine::Color c) { *target = c; }, settle,
            kHighlightDuration)
        .SetEase(kHighlightEase);
}

void BallController::PreventSurfaceCollisionForNSeconds(float seconds) {
    // Stores a deadline in scene time: 3 seconds asked for at 12 gives 15. A later call replaces
    // it, even with an earlier one.
    preventSurfaceCollisionUntil = static_cast<float>(GetScene().time.time) + seconds;
}

void BallController::SetObjectLayer(int layer) {
    GetObject().layer = layer;
    if (engine::Collider* c = collider.Get())
        c->GetObject().layer = layer;
}

void BallController::StartKinematicTimer() {
    // Zero means no timer is running, so repeated calls do not push the time back. The value is
    // when the bead is due, not when the wait began: a duration of 2 started at 10 gives 12.
    if (kinematicStartTime == 0)
        kinematicStartTime = static_cast<float>(GetScene().time.time) + kinematicAfterDuration;
}

void BallController::SetKinematic(engine::Transform& parent, engine::Vec3 kinematicCutoffPoint) {
    // A bead exactly at the cutoff height is left alone; it has to be above it.
    if (isKinematic || !(GetTransform().Position().y > kinematicCutoffPoint.y))
        return;
    kinematicStartTime = 0;
    isHoldingNonKinematic = true;
    isKinematic = true;
    if (engine::Rigidbody* body = Body())
        body->SetKinematic(true);
    GetObject().SetParent(&parent.GetObject(), true);
}

void BallController::SetNonKinematic() {
    isHoldingNonKinematic = false;
    kinematicStartTime = 0;
    isKinematic = false;
    // A bead carried back through the air stays kinematic until it lands: with its collider
    // off, a free body would fall through everything.
    if (engine::Rigidbody* body = Body(); body != nullptr && !ballIsReturningToBoard)
        body->SetKinematic(false);
}

void BallController::ReturnBallToBoard(float delay) {
    if (ballIsReturningToBoard || isInAHomeCompartment)
        return;
    engine::Scene& scene = GetScene();
    // The test is strict, so the bead is still refused at the very moment of the deadline.
    if (!(preventSurfaceCollisionUntil < static_cast<float>(scene.time.time)))
        return;
    // Raised before the delay, so further calls during the wait do nothing.
    ballIsReturningToBoard = true;
    GetObject().SetParent(nullptr, true);
    engine::TweenManager* tweens = scene.GetService<engine::TweenManager>();
    if (tweens == nullptr)
        return;
    // The bead may be destroyed during the delay, so the callback holds a handle and not `this`.
    engine::Handle<BallController> self(this);
    tweens->DelayedCall(delay, [self] {
        BallController* ball = self.Get();
        if (ball == nullptr)
            return;
        if (GameManager* gm = ball->gameManager.Get())
            gm->MoveEscapedBallBackToBoard(*ball);
    });
}

// A list, not a plain flag, because a bead can be inside two compartments at once: after entering
// two and leaving one it is still in a compartment. Entering the same one twice adds it once, so a
// single leave is enough.
void BallController::EnterHomeCompartment(HomeCompartmentController& compartment) {
    engine::Handle<HomeCompartmentController> handle(&compartment);
    if (std::find(homeCompartmentsInside_.begin(), homeCompartmentsInside_.end(), handle) ==
        homeCompartmentsInside_.end())
        homeCompartmentsInside_.push_back(handle);
    isInAHomeCompartment = true;
}

void BallController::LeaveHomeCompartment(HomeCompartmentController& compartment) {
    std::erase(homeCompartmentsInside_, engine::Handle<HomeCompartmentController>(&compartment));
    // Handles of compartments that no longer exist are dropped too, or they would keep the flag
    // true.
    std::erase_if(homeCompartmentsInside_, [](const auto& h) { return !h.IsValid(); });
    isInAHomeCompartment = !homeCompartmentsInside_.empty();
}

void BallController::OnCollisionEnter(const engine::Collision& collision) {
    if (GetTransform().Position().y > kSilentAboveHeight)
        return;
    const float speed = collision.relativeVelocity.Length();
    if (speed < kMinKnockSpeed)
        return;
    // Swallows one contact that is low and fast enough to sound; quieter or higher ones return
    // earlier and leave the flag set. It is tested before the bead check, so a knock against
    // another bead uses it up as well.
    if (SuppressCollisionAudio) {
        SuppressCollisionAudio = false;
        return;
    }
    // Bead against bead makes no sound here. A contact without a known collider goes on and sounds
    // as wood.
    if (collision.other != nullptr && FromCollider(*collision.other) != nullptr)
        return;
    if (GameManager* gm = gameManager.Get())
        gm->PlayAudioCollisionEvent(BeadCollisionTypes::Wood, speed);
}

}  // namespace magbeads
