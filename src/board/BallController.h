#pragma once

#include <string_view>
#include <vector>

#include "data/BallColor.h"
#include "data/SkinObject.h"
#include "platform/components/Collider.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace magbeads {

class GameManager;
class HomeCompartmentController;

/// A bead: a plain coloured ball or a skin object, with the flags through which the tube, the
/// compartments and the surface coordinate. It sits on the bead object next to the rigid body;
/// its collider is on a direct child.
class BallController : public engine::DescribedComponent<BallController> {
public:
    static constexpr std::string_view kClassName = "BallController";
    /// The template fields and the tunable lock delay.
    static void Describe(engine::FieldList<BallController>& f);

    /// The bead `collider` belongs to: its object's parent carries a `BallController`. Null for
    /// anything that is not a bead.
    [[nodiscard]] static BallController* FromCollider(const engine::Collider& collider);

    /// True for skin-object templates, false for plain balls.
    bool isSkinObject = false;
    /// The bead's colour.
    BallColor ballColor = BallColor::Blue;
    /// The bead's skin-object kind; `NonSkinObject` on plain balls.
    SkinObject skinObject = SkinObject::NonSkinObject;
    /// Listed by the tube as inside its suction volume.
    bool captured = false;
    /// Counted by the compartment of its own kind.
    bool isHome = false;
    /// Inside the volume of some enabled compartment, of whatever kind; kept by
    /// `EnterHomeCompartment` and `LeaveHomeCompartment`.
    bool isInAHomeCompartment = false;
    /// An escaped bead on its way back, from the start of the return until it lands.
    bool ballIsReturningToBoard = false;
    /// Flash colour of a plain ball.
    engine::Color BallHighlightColor = engine::Color::White();
    /// Scene time before which a surface contact does not start a return, seconds.
    float preventSurfaceCollisionUntil = 0;
    /// Skin objects: flash by the material's emission colour.
    bool enableEmissionHighlight = false;
    /// Skin objects: flash by the material's main colour.
    bool enableMainColorHighlight = false;
    /// The bead's renderer; may be absent on skin objects.
    engine::Handle<engine::MeshRenderer> mesh;
    /// Renderer of skin objects that have no `mesh`.
    engine::Handle<engine::MeshRenderer> skinnedMesh;
    /// The bead's collider, on the child object.
    engine::Handle<engine::Collider> collider;
    /// The game, set by the initialisation.
    engine::Handle<GameManager> gameManager;
    /// Seconds from the start of the lock timer until the bead may be locked to the tube.
    float kinematicAfterDuration = 0.75f;
    /// Scene time from which the bead may be locked, seconds; 0 while no timer runs.
    float kinematicStartTime = 0;
    /// Locked to the tube (the rigid body is kinematic).
    bool isKinematic = false;
    /// Shrunk by the tube.
    bool downScaled = false;
    /// The bead's uniform local scale at initialisation.
    float defaultScale = 1;
    /// Emission colour of a skin object's material at initialisation.
    engine::Color defaultEmissionColor{0.5f, 0.5f, 0.5f, 1};
    /// Main colour of a skin object's material at initialisation.
    engine::Color defaultMainColor{0.5f, 0.5f, 0.5f, 1};
    /// The skin object draws with `skinnedMesh`.
    bool useSkinnedMesh = false;
    /// Locked to the tube until the finger lifts; the tube's enter and leave handlers skip it.
    bool isHoldingNonKinematic = false;
    /// The next loud collision is silent instead, and the flag clears.
    bool SuppressCollisionAudio = false;

    /// Paints a plain ball in `color` and links it to `manager`.
    void InitBall(BallColor color, GameManager& manager);
    /// Records a skin object's own look and links it to `manager`.
    void InitSkinObject(GameManager& manager);
    /// Shows or takes away the colour-assist symbol, as the game's setting says; skin objects
    /// carry none.
    void ShowColourMark();
    /// A flash that fades back to the bead's own colour over 0.5 s.
    void HighlightBall();
    /// Surface contacts start no return for the next `seconds`.
    void PreventSurfaceCollisionForNSeconds(float seconds);
    /// Puts the bead object and its collider's object on physics layer `layer`.
    void SetObjectLayer(int layer);
    /// Starts the lock timer unless one runs.
    void StartKinematicTimer();
    /// Locks the bead under `parent` when it is above the height of `kinematicCutoffPoint`.
    void SetKinematic(engine::Transform& parent, engine::Vec3 kinematicCutoffPoint);
    /// Frees the bead from the lock; its parent stays, and a bead on its way back stays
    /// kinematic until it lands.
    void SetNonKinematic();
    /// Starts the return of an escaped bead, carried back after `delay` seconds of real time.
    void ReturnBallToBoard(float delay);
    /// The bead has entered the volume of `compartment`.
    void EnterHomeCompartment(HomeCompartmentController& compartment);
    /// The bead has left the volume of `compartment`; it stays `isInAHomeCompartment` while it
    /// is inside another one.
    void LeaveHomeCompartment(HomeCompartmentController& compartment);

    /// The bead's rigid body, or null.
    [[nodiscard]] engine::Rigidbody* Body() const;
    /// The renderer the bead draws with, or null.
    [[nodiscard]] engine::MeshRenderer* Renderer() const;
    /// The bead or an object above it is being destroyed: it is leaving the level.
    [[nodiscard]] bool IsBeingDestroyed() const;

    /// Asks for a knock when the bead lands hard on something that is not a bead.
    void OnCollisionEnter(const engine::Collision& collision) override;
    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }

private:
    /// The compartments whose volumes the bead is inside: a bead lying across a divider is in
    /// two at once.
    std::vector<engine::Handle<HomeCompartmentController>> homeCompartmentsInside_;

    void FlashColor(engine::MeshRenderer& renderer, bool emission, engine::Color flash,
                    engine::Color settle);
};

}  // namespace magbeads
