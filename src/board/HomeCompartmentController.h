#pragma once

#include <string_view>
#include <vector>

#include "data/BallColor.h"
#include "data/SkinMode.h"
#include "data/SkinObject.h"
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

/// A walled bin for one colour or skin object. Its own trigger volume counts the beads of its
/// kind inside it, its label shows that count as a share of all beads of the kind, and it hands
/// out the stacked drop points the level's beads start from.
class HomeCompartmentController : public engine::DescribedComponent<HomeCompartmentController> {
public:
    static constexpr std::string_view kClassName = "HomeCompartmentController";
    /// The compartment's scene data: painted parts, label, drop points, label rotation.
    static void Describe(engine::FieldList<HomeCompartmentController>& f);

    /// Mode of the current level; decides which kind field is compared.
    SkinMode skinMode = SkinMode::Standard;
    /// Parts painted in the kind's colour.
    std::vector<engine::Handle<engine::MeshRenderer>> colorMeshes;
    /// The compartment's colour (standard mode).
    BallColor ballColor = BallColor::Blue;
    /// The compartment's skin object (skin mode).
    SkinObject skinObject = SkinObject::NonSkinObject;
    /// Shows the percentage of the kind that is home.
    engine::Handle<engine::WorldLabel> TextCount;
    /// Optional: the badge behind the label at the compartment's edge, in the kind's colour.
    engine::Handle<engine::SpriteRenderer> TextBadge;
    /// The game, given at initialisation.
    engine::Handle<GameManager> gameManager;
    /// Index of the game's list of this colour's beads in `ballColorLists`, -1 until needed.
    int ballList = -1;
    /// Index of the game's list of this skin object's beads in `skinObjectLists`, -1 until
    /// needed.
    int skinObjectList = -1;
    /// Points in or over the compartment from which the level's beads are dropped.
    std::vector<engine::Handle<engine::Object>> dropPoints;
    /// Beads of this kind counted inside.
    int ballsHomeCount = 0;
    /// The compartment is in play and counts.
    bool homeEnabled = false;
    /// The board turns; the label is held at a fixed world rotation.
    bool isRotating = false;
    /// World rotation of the label while the board turns, Euler angles in degrees.
    engine::Vec3 TextCountRotation{60, 0, 0};
    /// Index of the next drop point.
    int currentDropPointIndex = 0;
    /// Full passes made over the drop points; each stacks one layer higher.
    int dropPointStackCount = 0;

    /// Prepares the compartment for a level of `mode` with kind `color` or `kind`.
    void InitHomeCompartment(GameManager& gm, SkinMode mode, BallColor color, SkinObject kind,
                             bool rotating);
    /// Takes the compartment out of play: it counts nothing and shows no colour or label.
    void DisableHomeCompartment();
    /// Shows or takes away the colour-assist symbol beside the count, as the game's setting
    /// says; compartments of skin objects carry none.
    void ShowColourMark();
    /// Forgets the count and the cached bead lists when a level is torn down.
    void Reset();
    /// Sets the count, updates the label and reports to the game.
    void SetBallsHomeCount(int newCount);
    /// A light vibration when vibration is on.
    void TriggerHaptic();
    /// Shows or hides the label and its badge.
    void ShowCountText(bool visible);
    /// Stops counting `ball`.
    void removeFromHome(BallController& ball);
    /// The next drop point's world position, raised by `stackHeight` per completed pass.
    engine::Vec3 getNextDropPointPosition(float stackHeight);
    /// Whether `ball` is of this compartment's kind.
    [[nodiscard]] bool IsOfKind(const BallController& ball) const;

    /// Keeps the label upright while the board turns.
    void Update() override;
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    /// Number of beads of this kind in the level.
    [[nodiscard]] int KindTotal();
    /// The label pops and the game plays the chord of a full compartment.
    void CelebrateFull();

    /// The label's authored size, taken at its first pop.
    float labelSize_ = 0;
    /// Whether `ball` is one of this kind's beads of the level in play.
    [[nodiscard]] bool IsListedInLevel(BallController& ball);
};

}  // namespace magbeads
