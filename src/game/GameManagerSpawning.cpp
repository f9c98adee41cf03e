/*
 * Creates the beads for a loaded level. InstantiateBeads checks that the level can be filled, then
 * for each drop picks a compartment and a colour or skin according to the drop mode and hands both
 * to DropBallAtPoint or DropSkinObjectAtPoint. Both go through SpawnBead, which adds the bead to
 * balls, and then file it in a list by colour or skin. Whether or not beads could be made,
 * gameplay is enabled after a short delay.
 */
#include <functional>

#include "board/BallController.h"
#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "data/LevelController.h"
#include "game/GameManager.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Scene.h"

namespace magbeads {

namespace {
constexpr float kEnableGamePlayDelay = 1;
// Both limits are above zero, so each axis of a new bead gets some spin.
constexpr float kMinSpin = 0.1f;
constexpr float kMaxSpin = 10;

// Level data that the scene checks should have refused is wrapped into range; the first such
// index of a load is reported.
class IndexGuard {
public:
    int Wrap(int index, size_t count, const char* what) {
        int n = static_cast<int>(count);
        if (index >= 0 && index < n)
            return index;
        // With 4 entries, 5 becomes 1 and -1 becomes 3. An empty list gives 0, which is not a
        // valid index either, so callers must rule that case out beforehand.
        int wrapped = n > 0 ? ((index % n) + n) % n : 0;
        if (!reported_) {
            engine::Warn() << "bead drop " << what << " " << index << " is outside the " << n
                           << " entries; using " << wrapped;
            reported_ = true;
        }
        return wrapped;
    }

private:
    bool reported_ = false;
};

bool AnyEnabled(const BoardController& board) {
    for (const auto& c : board.homeCompartments) {
        if (c && c->homeEnabled)
            return true;
    }
    return false;
}
}  // namespace

void GameManager::InstantiateBeads() {
    BoardController* b = board.Get();
    const bool skin = skinMode == SkinMode::Skin;
    const size_t kinds = skin ? finalSkinIdsInLevel.size() : finalColorsInLevel.size();
    const std::vector<int>* dropList =
        ballDropMode == DropMode::RandomFromList ? &RandomDropPointIndexes
        : ballDropMode == DropMode::SwapFromList ? &SwapDropPointIndexes
                                                 : nullptr;
    // The bead loop below advances only when it meets an enabled compartment, so without one it
    // would never end. Empty colour or drop lists would leave the index wrapping with nothing to
    // choose from.
    if (b == nullptr || !AnyEnabled(*b) || kinds == 0 || (dropList && dropList->empty())) {
        engine::Warn() << "the level has no enabled compartment, no colours or no drop "
                          "list; no beads created";
        // Gameplay is enabled even without beads, so the level does not stay stuck in its loading
        // state.
        DelayedCall(kEnableGamePlayDelay, &GameManager::EnableGamePlay);
        return;
    }

    float spacing = currentLevel ? currentLevel->GetBallSpacingForLevel()
                                 : LevelController::GetBallSpacingFromScale(ballScale);
    engine::Random& random = GetScene().random;
    const auto& compartments = b->homeCompartments;
    IndexGuard guard;

    auto dropOne = [&] {
        // The step is read once, so the compartment and the colour of this bead come from the same
        // position in the pattern.
        const int p = dropPointCounter;
        // With a drop list the pattern is as long as the list; otherwise it goes through the
        // compartments in order.
        const size_t cycle = dropList ? dropList->size() : compartments.size();
        int compartment = dropList ? (*dropList)[guard.Wrap(p, cycle, "step")] : p;
        compartment = guard.Wrap(compartment, compartments.size(), "compartment");
        engine::Vec3 position{};
        if (HomeCompartmentController* c = compartments[compartment].Get())
            position = c->getNextDropPointPosition(spacing);

        int entry = 0;
        switch (ballDropMode) {
            case DropMode::Random:
            case DropMode::RandomFromList:
                entry = random.Range(0, static_cast<int>(kinds));
                break;
            case DropMode::Swap:
                // Shifts the colours by one place: with 4 colours, steps 0, 1, 2 and 3 take
                // entries 3, 0, 1 and 2.
                entry = p == 0 ? static_cast<int>(kinds) - 1 : p - 1;
                break;
            case DropMode::SwapFromList:
                // The list moves the compartments while the colours stay in order: a list of 2, 0,
                // 1 puts entry 0 into compartment 2.
                entry = p;
                break;
        }
        // There may be more steps than colours: with 6 compartments and 4 colours, step 5 in Swap
        // mode asks for entry 4 and gets entry 0.
        entry = guard.Wrap(entry, kinds, "colour");
        if (skin)
            DropSkinObjectAtPoint(position, GetSkinObjectOfSkinId(finalSkinIdsInLevel[entry]));
        else
            DropBallAtPoint(position, finalColorsInLevel[entry]);
        // Counts attempts, including those where no bead could be made, so a missing template
        // cannot keep the loop running forever.
        ++droppedBallCounter;
        // Goes back to 0 after the last step, so the pattern repeats until enough beads have been
        // dropped.
        dropPointCounter = p < static_cast<int>(cycle) - 1 ? p + 1 : 0;
    };

    while (droppedBallCounter <= numBalls) {
        // The loop index only sets the pace, one drop per enabled compartment. Where a bead goes
        // is decided by dropPointCounter inside dropOne. The count is tested here as well, so a
        // round can stop partway.
        for (size_t i = 0; i < compartments.size() && droppedBallCounter <= numBalls; ++i) {
            const HomeCompartmentController* c = compartments[i].Get();
            if (c != nullptr && c->homeEnabled)
                dropOne();
        }
    }
    DelayedCall(kEnableGamePlayDelay, &GameManager::EnableGamePlay);
}

namespace {
// Places a new bead copy at `dropPoint` with `scale`, a random orientation and a random spin.
void PlaceNewBead(engine::Object& bead, engine::Vec3 dropPoint, engine::Vec3 scale,
                  engine::Random& random) {
    engine::Transform& t = bead.GetTransform();
    t.SetPosition(dropPoint);
    t.SetLocalScale(scale);
    t.SetRotation(random.Rotation());
    if (auto* body = bead.GetComponent<engine::Rigidbody>()) {
        float x = random.Range(kMinSpin, kMaxSpin);
        float y = random.Range(kMinSpin, kMaxSpin);
        float z = random.Range(kMinSpin, kMaxSpin);
        body->SetAngularVelocity({x, y, z});
    }
}
}  // namespace

// Copies the template, places it, lets the caller initialise it through init, and then attaches it
// to the board. Returns null if the template has no BallController.
BallController* GameManager::SpawnBead(const engine::Object& prefab, engine::Vec3 dropPoint,
                                       const std::function<void(BallController&)>& init) {
    engine::Scene& scene = GetScene();
    engine::Object* bead = scene.Instantiate(prefab);
    engine::Vec3 scale = GetBallScale();
    PlaceNewBead(*bead, dropPoint, scale, scene.random);
    BallController* ball = bead->GetComponent<BallController>();
    if (ball == nullptr) {
        engine::Warn() << "bead template " << prefab.name << " has no BallController";
        // The copy already exists in the scene at this point, so it is removed again rather than
        // left lying there as an object the game does not track.
        scene.Destroy(bead);
        return nullptr;
    }
    init(*ball);
    // Stored as a point in scene time, not as a duration, so it needs no countdown.
    ball->preventSurfaceCollisionUntil =
        static_cast<float>(scene.time.time) + timeAfterCreateToPreventSurfaceCollision;
    if (BoardController* b = board.Get())
        bead->SetParent(&b->GetObject(), true);
    // LevelInPlayIsWon compares the beads at home with the size of this list, so only beads that
    // were really created are added.
    balls.emplace_back(ball);
    return ball;
}

void GameManager::DropBallAtPoint(engine::Vec3 dropPoint, BallColor color) {
    const engine::Object* prefab = ballPrefab.Get();
    if (prefab == nullptr) {
        engine::Warn() << "no bead template for the level's shape; bead not created";
        return;
    }
    BallController* ball = SpawnBead(*prefab, dropPoint, [&](BallController& b) {
        // The template decides: one marked as a skin object is set up as such and the colour
        // passed in is not used.
        if (b.isSkinObject)
            b.InitSkinObject(*this);
        else
            b.InitBall(color, *this);
    });
    // Filing comes after the initialisation because the list is chosen by the bead's own
    // ballColor.
    if (ball != nullptr)
        AddBallToBallColorList(*ball);
}

void GameManager::DropSkinObjectAtPoint(engine::Vec3 dropPoint, SkinObject skinObject) {
    if (skinObjects.empty()) {
        engine::Warn() << "no skin objects to create beads from";
        return;
    }
    const SkinObjectData* data = GetSkinObjectData(skinObject);
    // A skin without data falls back to the first entry, so the bead is still created; the test
    // above guarantees that there is one.
    if (data == nullptr)
        data = &skinObjects[0];
    const engine::Object* prefab = data->skinObjectPrefab.Get();
    if (prefab == nullptr) {
        engine::Warn() << "skin object " << EnumName(data->skinObject)
                       << " has no template; bead not created";
        return;
    }
    BallController* ball =
        SpawnBead(*prefab, dropPoint, [&](BallController& b) { b.InitSkinObject(*this); });
    if (ball != nullptr)
        AddObjectToSkinObjectList(*ball);
}

// An empty ballScales list gives each bead the level's single scale. Alternate mode steps through
// the list, so 1 and 0.8 give 1, 0.8, 1 and so on, while the other modes pick at random.
engine::Vec3 GameManager::GetBallScale() {
    float s = ballScale;
    if (!ballScales.empty()) {
        const int count = static_cast<int>(ballScales.size());
        if (multiScaleBallMode == MultiScaleBallMode::Alternate) {
            // Brings the counter back into range before it is used, in case the list is shorter
            // than the one it last counted through.
            if (multiScaleCounter < 0 || multiScaleCounter >= count)
                multiScaleCounter = 0;
            s = ballScales[multiScaleCounter];
            multiScaleCounter = multiScaleCounter + 1 < count ? multiScaleCounter + 1 : 0;
        } else {
            s = ballScales[GetScene().random.Range(0, count)];
        }
    }
    return {s, s, s};
}

// Finds the list for the bead's colour, or starts a new one with the first bead of that colour, so
// no empty lists are added here.
void GameManager::AddBallToBallColorList(BallController& ball) {
    for (BallColorList& list : ballColorLists) {
        if (list.ballColor == ball.ballColor) {
            list.balls.emplace_back(&ball);
            return;
        }
    }
    ballColorLists.push_back({ball.ballColor, {engine::Handle<BallController>(&ball)}});
}

// Works like AddBallToBallColorList but groups by skin object, so it too relies on the bead having
// been initialised.
void GameManager::AddObjectToSkinObjectList(BallController& ball) {
    for (SkinObjectList& list : skinObjectLists) {
        if (list.skinObject == ball.skinObject) {
            list.balls.emplace_back(&ball);
            return;
        }
    }
    skinObjectLists.push_back({ball.skinObject, {engine::Handle<BallController>(&ball)}});
}

}  // namespace magbeads
