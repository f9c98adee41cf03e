/*
 * Moves the tube with the finger and decides when beads are taken and let go. Each frame `Update`
 * spins the skin model, passes input to `FollowFinger` and then refreshes the count text. A press
 * grabs the beads of the tube's kind already listed in `capturedBalls`, dragging turns pixels into
 * clamped travel, and a release puts the level's beads back under the board. Grabbing changes a
 * bead's layer, parent and drag and starts its lock timer, so a change to `GrabBall` needs its
 * counterpart on release.
 */
#include "board/MagTubeController.h"

#include "board/BallController.h"
#include "board/BoardController.h"
#include "board/BodyDrag.h"
#include "game/GameManager.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Scene.h"
#include "platform/ui/Screen.h"

namespace magbeads {

namespace {
// Spin of the skin model in the tube, degrees per second.
constexpr float kSkinModelSpin = 50;
}  // namespace

// Run-time state such as `capturedBalls`, `widthRatio` and `lastMousePosition` is not described.
// The reference sizes have ranges starting at 1, since a 0 would make the matching ratio 0 and
// stop the tube along that axis.
void MagTubeController::Describe(engine::FieldList<MagTubeController>& f) {
    f.Field("ballColor", &MagTubeController::ballColor)
        .Field("skinObject", &MagTubeController::skinObject)
        .Field("colorMeshes", &MagTubeController::colorMeshes)
        .Field("sprites", &MagTubeController::sprites)
        .Field("OffMaterial", &MagTubeController::OffMaterial)
        .Field("MagTubeIsOff", &MagTubeController::MagTubeIsOff)
        .Field("holdingCountText", &MagTubeController::holdingCountText)
        .Field("SkinObjectContainer", &MagTubeController::SkinObjectContainer)
        .Field("SkinObjectScale", &MagTubeController::SkinObjectScale, engine::Range{0, 1000})
        .Field("movementMultiplier", &MagTubeController::movementMultiplier, engine::Range{0, 1000})
        .Field("referenceHeight", &MagTubeController::referenceHeight, engine::Range{1, 1e5})
        .Field("referenceWidth", &MagTubeController::referenceWidth, engine::Range{1, 1e5})
        .Field("xBoundaryDistance", &MagTubeController::xBoundaryDistance, engine::Range{0, 1e4})
        .Field("zBoundaryDistance", &MagTubeController::zBoundaryDistance, engine::Range{0, 1e4})
        .Field("magnetPoint", &MagTubeController::magnetPoint)
        .Field("kinematicCutoffPoint", &MagTubeController::kinematicCutoffPoint)
        .Field("magnetForce", &MagTubeController::magnetForce, engine::Range{0, 1e4})
        .Field("UtilityTransform", &MagTubeController::UtilityTransform)
        .Field("capturedDrag", &MagTubeController::capturedDrag, engine::Range{0, 1e4})
        .Field("defaultDrag", &MagTubeController::defaultDrag, engine::Range{0, 1e4})
        .Field("defaultLayer", &MagTubeController::defaultLayer, engine::Range{0, 31})
        .Field("noCollideWithBoundary", &MagTubeController::noCollideWithBoundary,
               engine::Range{0, 31})
        .Field("downScaleHeight", &MagTubeController::downScaleHeight)
        .Field("downScaleThreshold", &MagTubeController::downScaleThreshold, engine::Range{0, 1000})
        .Field("downScaleDuration", &MagTubeController::downScaleDuration, engine::Range{0, 60});
}

void MagTubeController::Start() {
    engine::Scene& scene = GetScene();
    engine::Vec2 screen = engine::ScreenOf(scene);
    // On a screen 621 pixels wide, with the default reference of 1242, the ratio is 2, so each
    // pixel counts double. A screen that reports no size gets a ratio of 1 instead of a division
    // by zero.
    widthRatio = screen.x > 0 ? referenceWidth / screen.x : 1;
    heightRatio = screen.y > 0 ? referenceHeight / screen.y : 1;
    if (!gameManager.IsValid())
        gameManager = GameManager::Of(scene);
    if (engine::WorldLabel* label = holdingCountText.Get())
        label->text.clear();
}

void MagTubeController::Update() {
    const float t = GetScene().time.deltaTime;

    if (engine::Object* container = SkinObjectContainer.Get())
        container->GetTransform().Rotate({0, kSkinModelSpin * t, 0});

    if (GameManager* gm = Game())
        FollowFinger(*gm);
    // Runs after the input, so that beads grabbed or let go in this frame are already accounted
    // for.
    UpdateCountText();
}

void MagTubeController::FollowFinger(GameManager& game) {
    engine::Scene& scene = GetScene();
    const engine::Input& input = scene.input;
    // The first tap is a press or a held button with y under half the screen height (1344 on a
    // screen 2688 high). It is tested before the return below, so it also works while no level is
    // in progress.
    if (!game.userTapped && (input.GetMouseButtonDown() || input.GetMouseButton())) {
        const int halfHeight = static_cast<int>(engine::ScreenOf(scene).y) / 2;
        if (input.MousePosition().y < static_cast<float>(halfHeight))
            game.FirstTap();
    }
    if (!game.gameInProgress || game.UIOpen)
        return;

    // This loop restores the layer, which the loop in `ResetAllBalls` does not. That call waits
    // until the loop is done because it lets go of beads, which takes them off the list being
    // walked.
    if (input.GetMouseButtonUp()) {
        for (const auto& handle : capturedBalls) {
            BallController* ball = handle.Get();
            if (ball == nullptr)
                continue;
            MoveUnderBoard(*ball);
            ball->SetObjectLayer(defaultLayer);
            if (engine::Rigidbody* body = ball->Body())
                SetBodyDrag(*body, defaultDrag);
        }
        ResetAllBalls(true);
    }
    if (input.GetMouseButtonDown()) {
        if (game.enableLastBeadShine)
            game.HideBeacons();
        // Beads still parented to the tube go back first, so the grab starts from an empty tube.
        // Beads that are home or returning to the board are then passed over.
        RemoveAllChildBalls(false);
        for (const auto& handle : capturedBalls) {
            BallController* ball = handle.Get();
            if (ball != nullptr && IsOfKind(*ball) && !ball->ballIsReturningToBoard &&
                !ball->isHome)
                GrabBall(*ball);
        }
    }

    if (!input.touchSupported) {
        engine::Vec2 m = input.MousePosition();
        // A press never makes the tube jump, even when the pointer arrives with it.
        if (input.GetMouseButton() && !input.GetMouseButtonDown())
            ApplyMovement({m.x - lastMousePosition.x, m.y - lastMousePosition.y});
        // Stored with the button up as well, so that a drag is measured from where the pointer
        // last was.
        lastMousePosition = {m.x, m.y, 0};
    } else if (input.TouchCount() > 0 && input.Touches()[0].phase == engine::TouchPhase::Moved) {
        ApplyMovement(input.Touches()[0].deltaPosition);
    }
}

void MagTubeController::ApplyMovement(engine::Vec2 pixels) {
    engine::Transform& t = GetTransform();
    // The gain is tuned to one frame at the target rate: the tube travels with the finger alone,
    // however long this frame took. A held clock (time scale 0) still holds the tube.
    const engine::Time& time = GetScene().time;
    const float frame = time.targetFrameRate > 0 ? 1.0f / static_cast<float>(time.targetFrameRate)
                                                 : time.fixedDeltaTime;
    // At the default multiplier of 1.25, a target of 60 frames per second and time scale 1, 48
    // pixels give 48 * 1.25 / 60 = 1 unit on a screen of the reference size.
    const float gain = movementMultiplier * frame * time.timeScale;
    engine::Vec3 local{pixels.x * gain * widthRatio, 0, pixels.y * gain * heightRatio};
    t.Translate(t.Rotation() * local);
    CheckTransformBoundaries();
}

// Height is left alone, and the position is written back only if a limit changed it.
void MagTubeController::CheckTransformBoundaries() {
    engine::Transform& t = GetTransform();
    engine::Vec3 p = t.Position();
    const engine::Vec3 before = p;
    if (p.x > xBoundaryDistance)
        p.x = xBoundaryDistance;
    if (p.x < -xBoundaryDistance)
        p.x = -xBoundaryDistance;
    if (p.z > zBoundaryDistance)
        p.z = zBoundaryDistance;
    if (p.z < -zBoundaryDistance)
        p.z = -zBoundaryDistance;
    if (!(p == before))
        t.SetPosition(p);
}

GameManager* MagTubeController::Game() {
    if (!gameManager.IsValid())
        gameManager = GameManager::Of(GetScene());
    return gameManager.Get();
}

engine::Object* MagTubeController::BoardObject() {
    const GameManager* gm = Game();
    const BoardController* board = gm ? gm->board.Get() : nullptr;
    return board ? &board->GetObject() : nullptr;
}

void MagTubeController::MoveUnderBoard(BallController& ball) {
    engine::Object& bead = ball.GetObject();
    engine::Object* parent = bead.Parent();
    engine::Object* board = BoardObject();
    // A bead at the scene root has no parent to leave.
    if (parent != nullptr && parent != &GetScene().Root() && parent != board)
        bead.SetParent(board, true);
}

void MagTubeController::RemoveAllChildBalls(bool resetDrag) {
    engine::Object& tube = GetObject();
    // Collected first, as moving a bead to another parent changes the child list and would make a
    // loop by index skip beads.
    std::vector<BallController*> beads;
    for (size_t i = 0; i < tube.ChildCount(); ++i) {
        if (auto* ball = tube.Child(i).GetComponent<BallController>())
            beads.push_back(ball);
    }
    engine::Object* board = BoardObject();
    for (BallController* ball : beads) {
        ball->GetObject().SetParent(board, true);
        if (engine::Rigidbody* body = ball->Body(); body != nullptr && resetDrag)
            SetBodyDrag(*body, defaultDrag);
    }
}

// Goes through the game's whole bead list, not just `capturedBalls`, and does nothing without a
// game.
void MagTubeController::ResetAllBalls(bool resetDrag) {
    GameManager* gm = Game();
    if (gm == nullptr)
        return;
    engine::Object* board = BoardObject();
    for (const auto& handle : gm->balls) {
        BallController* ball = handle.Get();
        if (ball == nullptr)
            continue;
        ball->GetObject().SetParent(board, true);
        if (engine::Rigidbody* body = ball->Body(); body != nullptr && resetDrag)
            SetBodyDrag(*body, defaultDrag);
        ball->SetNonKinematic();
    }
    // Must come after the loop: these beads stay listed while locked, and `SetNonKinematic` has
    // only now unlocked them.
    LetGoOfBeadsThatLeftWhileLocked();
}

// Does not check the kind, so the caller must, as `FollowFinger` does.
void MagTubeController::GrabBall(BallController& ball) {
    ball.SetObjectLayer(noCollideWithBoundary);
    ball.GetObject().SetParent(&GetObject(), true);
    if (engine::Rigidbody* body = ball.Body())
        SetBodyDrag(*body, capturedDrag);
    ball.StartKinematicTimer();
}

// Reads the handle directly, since a const method cannot call `Game()` to look the game up.
// Without a game, colours are compared.
bool MagTubeController::IsOfKind(const BallController& ball) const {
    const GameManager* gm = gameManager.Get();
    if (gm != nullptr && gm->skinMode == SkinMode::Skin)
        return ball.skinObject == skinObject;
    return ball.ballColor == ballColor;
}

}  // namespace magbeads
