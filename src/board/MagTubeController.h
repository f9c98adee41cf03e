#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/BallColor.h"
#include "data/SkinObject.h"
#include "platform/assets/Material.h"
#include "platform/components/Collider.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace magbeads {

class BallController;
class GameManager;

/// The magnet tube the player drags over the board. It follows the finger's travel, and its
/// suction volume (its own trigger capsule) pulls the beads of its kind up into it while the
/// finger is down, shrinks the large ones, locks them to it after a short delay and lets every
/// bead go when the finger lifts. Movement and input are in MagTubeController.cpp, the suction
/// in MagTubeControllerSuction.cpp, the kind and look in MagTubeControllerKind.cpp.
class MagTubeController : public engine::DescribedComponent<MagTubeController> {
public:
    static constexpr std::string_view kClassName = "MagTubeController";
    /// The scene-set fields of the tube.
    static void Describe(engine::FieldList<MagTubeController>& f);

    // ---- Kind and look --------------------------------------------------------------------

    /// The tube's current colour.
    BallColor ballColor = BallColor::Blue;
    /// The tube's current skin object.
    SkinObject skinObject = SkinObject::NonSkinObject;
    /// Parts of the tube painted in its kind's colour.
    std::vector<engine::Handle<engine::MeshRenderer>> colorMeshes;
    /// Flat decorations tinted with the kind's sprite colour.
    std::vector<engine::Handle<engine::SpriteRenderer>> sprites;
    /// The tube's look when switched off.
    std::shared_ptr<const engine::Material> OffMaterial;
    /// The tube captures and pulls nothing.
    bool MagTubeIsOff = false;
    /// Optional: shows how many beads the tube holds, blank when none.
    engine::Handle<engine::WorldLabel> holdingCountText;
    /// Holds the spinning model of the current skin object.
    engine::Handle<engine::Object> SkinObjectContainer;
    /// Uniform local scale of that model.
    float SkinObjectScale = 6;

    // ---- Movement -------------------------------------------------------------------------

    /// Gain from finger travel to tube travel.
    float movementMultiplier = 1.25f;
    /// Screen height the movement is tuned for, pixels.
    float referenceHeight = 2688;
    /// Screen width the movement is tuned for, pixels.
    float referenceWidth = 1242;
    /// `referenceWidth` / screen width, computed at scene start.
    float widthRatio = 1;
    /// `referenceHeight` / screen height, computed at scene start.
    float heightRatio = 1;
    /// Pointer position of the previous frame, pixels (without a touch screen).
    engine::Vec3 lastMousePosition{};
    /// The tube's world x stays within plus and minus this, world units.
    float xBoundaryDistance = 5;
    /// The tube's world z stays within plus and minus this, world units.
    float zBoundaryDistance = 10;

    // ---- Suction --------------------------------------------------------------------------

    /// The point the pull aims at.
    engine::Handle<engine::Object> magnetPoint;
    /// A bead is locked only while its world height is above this point's.
    engine::Handle<engine::Object> kinematicCutoffPoint;
    /// Strength of the pull, newtons.
    float magnetForce = 2;
    /// Spare transform kept for scene data; the pull direction is computed directly.
    engine::Handle<engine::Object> UtilityTransform;
    /// Drag of a grabbed bead, per second.
    float capturedDrag = 5;
    /// Drag of a free bead, per second.
    float defaultDrag = 0;
    /// Physics layer of a free bead.
    int defaultLayer = 0;
    /// Physics layer of a grabbed bead.
    int noCollideWithBoundary = 9;
    /// World height at and above which a pulled bead shrinks; below it a shrunk bead regrows.
    float downScaleHeight = 1;
    /// Size a large bead shrinks to; beads not above it never shrink.
    float downScaleThreshold = 2.5f;
    /// Duration of the shrink and regrow tweens, seconds.
    float downScaleDuration = 0.07f;

    // ---- Run-time state -------------------------------------------------------------------

    /// Beads listed as inside the suction volume, of every kind, in order of entry.
    std::vector<engine::Handle<BallController>> capturedBalls;
    /// The game; found at scene start (the object named "GameManager") unless already set.
    engine::Handle<GameManager> gameManager;

    // ---- Movement and input (MagTubeController.cpp) ---------------------------------------

    /// Computes the screen ratios, finds the game and empties the count text.
    void Start() override;
    /// Spin, first tap, finger up and down, movement and the count text.
    void Update() override;
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
    /// Clamps the tube's world position to the bounds.
    void CheckTransformBoundaries();
    /// Moves the beads that are direct children of the tube back under the board.
    void RemoveAllChildBalls(bool resetDrag);
    /// Puts every bead of the level back under the board, unlocked; listed beads that left the
    /// volume while locked are let go as if they left now.
    void ResetAllBalls(bool resetDrag);
    /// Takes a bead into the tube: layer, parent, drag and lock timer.
    void GrabBall(BallController& ball);
    /// Whether `ball` is of the tube's kind.
    [[nodiscard]] bool IsOfKind(const BallController& ball) const;

    // ---- Suction (MagTubeControllerSuction.cpp) -------------------------------------------

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    /// Shows how many beads the tube holds, or nothing when it holds none.
    void UpdateCountText();
    /// Listed beads of the tube's kind that are inside it now (grabbed and not yet let go).
    [[nodiscard]] size_t HeldCount() const;

    // ---- Kind and look (MagTubeControllerKind.cpp) ----------------------------------------

    /// Turns the tube to `color` and empties it.
    void SetMagTubeColor(BallColor color);
    /// Turns the tube to `skinObject`, shows its model and empties it.
    void SetMagTubeSkin(SkinObject skinObject);
    /// Shows or takes away the colour-assist symbol on the tube, as the game's setting says;
    /// a tube that carries a skin object or is off shows none.
    void ShowColourMark();
    /// Switches the tube off.
    void SetMagTubeOff();
    /// Forgets every listed bead, moving each back under the board.
    void ClearCapturedBalls();
    /// Sets the radius of the suction capsule, world units at scale 1.
    void SetSuctionTriggerRadius(float radius);
    /// Horizontal radius of the suction capsule in the world, world units; 0 without one.
    [[nodiscard]] float SuctionRadius() const;

private:
    /// The game, looked up by name when the tube is used before its scene start.
    [[nodiscard]] GameManager* Game();
    [[nodiscard]] engine::Object* BoardObject();
    void MoveUnderBoard(BallController& ball);
    [[nodiscard]] bool IsListed(BallController& ball) const;
    /// Removes `ball`'s first entry from `capturedBalls` if it is listed.
    void Unlist(BallController& ball);
    /// A bead out of the volume and not locked: unlisted, stopped, back on the board's terms.
    void LetGo(BallController& ball);
    /// Lets go of the beads whose leaving was put off while they were locked.
    void LetGoOfBeadsThatLeftWhileLocked();
    void ScaleBall(BallController& ball, float scale) const;
    void Regrow(BallController& ball) const;
    void Pull(BallController& ball);
    /// The world position of `point` (the magnet point), kept while no transform changes.
    engine::Vec3 MagnetPosition(const engine::Object& point);
    void TintSprites(engine::Color tint);
    void PaintColorMeshes(const std::shared_ptr<const engine::Material>& material);
    void ClearSkinModel();
    void ShowSkinModel(const engine::Object& prefab);
    /// First tap, finger up and down, and movement, while a level is played.
    void FollowFinger(GameManager& game);
    void ApplyMovement(engine::Vec2 pixels);

    /// Listed beads that left the volume while locked: they leave the list once unlocked, as no
    /// second leave comes for them.
    std::vector<engine::Handle<BallController>> leftWhileLocked_;
    engine::Vec3 magnetPosition_{};
    const engine::Object* magnetPositionOf_ = nullptr;
    uint64_t magnetPositionAt_ = 0;
};

}  // namespace magbeads
