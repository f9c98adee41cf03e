#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BallController.h"
#include "board/BoardComponents.h"
#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "board/MagTubeController.h"
#include "board/SurfaceController.h"
#include "data/LevelController.h"
#include "game/GameManager.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Collider.h"
#include "platform/components/EngineComponents.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/Rigidbody.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace magbeads::test {

/// The board the tests play on, in world units (floor top at y = 0, beads 0.4 across at the
/// level scale of 2). These are the values the shipped scene starts from.
namespace layout {
/// Half the floor's size in x and z: the tube's bounds frame it.
inline constexpr float kHalfWidth = 5;
inline constexpr float kHalfDepth = 10;
/// The floor is thick: a bead driven into it by a falling stack (one step at 20 units per
/// second goes a third of a unit) is pushed back up, never out through the underside.
inline constexpr float kFloorThickness = 2;
/// Boundary walls (standing on the floor's edge) and compartment dividers.
inline constexpr float kWallHeight = 0.8f;
inline constexpr float kWallThickness = 0.2f;
/// The compartments fill the far end of the board, from this z to the far wall.
inline constexpr float kCompartmentFrontZ = 5;
/// Compartment volumes reach just above the walls, below the beads the tube carries, so that
/// carried beads count once they are let go over their home. They stop just inside the walls:
/// a bead lying in a corner still reaches into its home's volume, one behind a divider does not.
inline constexpr float kHomeVolumeHeight = 1;
inline constexpr float kHomeVolumeInset = 0.02f;
/// The tube's mouth height, its suction capsule and its two marks.
inline constexpr float kTubeHeight = 2;
inline constexpr float kSuctionRadius = 0.7f;
inline constexpr float kSuctionBottom = -0.5f;
inline constexpr float kSuctionTop = 3.2f;
inline constexpr float kMagnetPointHeight = 2.2f;
inline constexpr float kCutoffHeight = 1.2f;
/// The surface under the board.
inline constexpr float kSurfaceHeight = -3;
/// A bead: mass (kg), collider radius at scale 1, surface, rolling friction and drags.
inline constexpr float kBeadMass = 0.01f;
inline constexpr float kBeadRadius = 0.1f;
inline constexpr float kBeadFriction = 0.4f;
inline constexpr float kBeadBounciness = 0.1f;
inline constexpr float kBeadRollingFriction = 0.02f;
inline constexpr float kBeadDrag = 0.5f;
inline constexpr float kBeadAngularDrag = 2;
inline constexpr float kBeadScale = 2;
}  // namespace layout

/// What a test scene is built with.
struct BoardSceneOptions {
    /// The level's colours; compartment i serves colour i.
    std::vector<BallColor> colours{BallColor::Red, BallColor::Blue};
    /// Beads of the level (the spawning creates one more).
    int ballCount = 0;
    /// Build with the manager running (start-up, level loading, spawning) instead of a level
    /// set up by hand.
    bool realFlow = false;
    /// Screen size in pixels.
    engine::Vec2 screen{1242, 2688};
};

/// A running engine with one board of compartments, a tube, a surface, a bead template and the
/// game, all built in code. With a hand-set level (the default) the manager stays disabled and
/// `StartPlay` prepares board and tube as level loading would; with `realFlow` the manager
/// runs start-up and loads the one level itself.
class BoardTestContext {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit BoardTestContext(BoardSceneOptions options = {});

    /// Prepares the board and the tube for the level's colours and enables play, with the
    /// first tap already acknowledged (hand-set level only).
    void StartPlay();
    /// A bead of `color` at world `position`, listed and parented as spawning does.
    BallController* AddBead(BallColor color, engine::Vec3 position);

    /// Runs `n` frames of 1/60 s.
    void Frames(int n);
    /// Runs frames for `seconds`.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    /// Runs frames until `done` holds, at most `maxSeconds`; true when it held.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);

    /// Pointer at `pixels` and pressed.
    void Press(engine::Vec2 pixels);
    /// Pointer released where it is.
    void Release();
    /// Moves the pointer by `pixels` over `frames` frames (held or not).
    void Drag(engine::Vec2 pixels, int frames);
    /// Moves the held pointer until the tube is over world (x, z), at a finger speed of
    /// `unitsPerSecond` of tube travel.
    void DragTubeTo(float x, float z, float unitsPerSecond = 6);

    /// The compartment of colour entry `i`.
    [[nodiscard]] HomeCompartmentController& Home(size_t i) const { return *homes[i]; }
    /// Inner width (x) and depth (z) of compartment `i`, world units.
    [[nodiscard]] engine::Vec2 HomeSize(size_t i) const { return homeSizes[i]; }
    /// The centre of compartment `i` on the floor.
    [[nodiscard]] engine::Vec3 HomeCentre(size_t i) const;
    /// The recorded sounds.
    [[nodiscard]] const std::vector<engine::AudioPlayRecord>& Plays();
    /// The SDK calls logged under `call`, oldest first.
    [[nodiscard]] std::vector<engine::SdkLog::Entry> Logged(const std::string& call);

    BoardSceneOptions options;
    engine::Runtime runtime;
    engine::Scene& scene;
    GameManager* gm = nullptr;
    BoardController* board = nullptr;
    MagTubeController* tube = nullptr;
    std::vector<HomeCompartmentController*> homes;
    std::vector<engine::Vec2> homeSizes;
    engine::Object* surface = nullptr;
    engine::Object* beadTemplate = nullptr;
    engine::Image* progressFill = nullptr;
    engine::Object* celebration = nullptr;
    engine::RectTransform* buttonPanel = nullptr;
    std::vector<engine::Image*> buttons;
    engine::Image* selectionMarker = nullptr;

private:
    static engine::RuntimeSettings Settings(const BoardSceneOptions& o);
    engine::Object* Box(const std::string& name, engine::Object* parent, engine::Vec3 centre,
                        engine::Vec3 size, bool trigger = false);
    void BuildBoard();
    void BuildTube();
    void BuildSurface();
    void BuildBeadTemplate();
    void BuildManager();
    void BuildInterface();
    void BuildLevel();
    engine::AudioSource* Source(const std::string& name, const std::string& clip);
    engine::Vec2 pointer_{621, 600};
    bool held_ = false;
};

}  // namespace magbeads::test
