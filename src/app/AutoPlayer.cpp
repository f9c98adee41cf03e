#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>

#include "board/BallController.h"
#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "board/MagTubeController.h"
#include "game/GameManager.h"
#include "platform/components/Collider.h"
#include "platform/core/Scene.h"
#include "platform/core/WrittenThrough.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiInput.h"

namespace magbeads {

namespace {

// How fast the player's finger carries the tube, world units per second.
constexpr float kGatherSpeed = 9.0f;
constexpr float kCarrySpeed = 14.0f;
// The longest wait, seconds, for rising beads to lock before the tube moves on near a wall.
constexpr float kLockWaitSeconds = 1.5f;
// How long in all, seconds, to chase one bead that does not come, and then to leave it alone.
constexpr float kTargetPatience = 4.0f;
constexpr float kSkipSeconds = 12.0f;
// The most time, seconds, spent gathering one load; a load this big goes home at once.
constexpr float kMaxGatherSeconds = 25.0f;
constexpr int kFullLoad = 30;
// With this many locked, beads that will not lock mean the tube is full.
constexpr int kFullWhenStuck = 8;
// A route is worked out again after this long, seconds.
constexpr float kReplanSeconds = 0.5f;
// Frames to hold still over a compartment before letting go, and to wait after.
constexpr int kDwellFrames = 6;
constexpr float kSettleSeconds = 0.4f;
// How close, world units, the tube comes over a compartment's centre before it lets go.
constexpr float kOverHome = 0.25f;
// How long, seconds, an accepting player waits at a level end for an offer to show.
constexpr float kOfferPatience = 2.5f;
// Frames to wait after a tap on a level-end button.
constexpr int kLevelEndCooldown = 15;
// How far ahead, world units, a rising bead's way is looked at for walls.
constexpr float kDragLookahead = 0.6f;
// A bead's radius per unit of its scale, world units.
constexpr float kBeadRadiusPerScale = 0.1f;
// How far, world units, outside the suction volume a bead the tube holds is adrift.
constexpr float kAdriftMargin = 0.6f;
// Beads below this height have left the board.
constexpr float kOffBoardHeight = -0.3f;
// Beads the player's lists hold without growing (the shipped game's largest level has 151).
constexpr size_t kExpectedBeads = 256;

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}

// Where an interface element is on the screen, in pixels.
engine::Vec2 ScreenCenterOf(const engine::Scene& scene, const engine::Object& o) {
    auto* rt = o.GetComponent<engine::RectTransform>();
    if (rt == nullptr)
        return {};
    engine::Vec2 c = rt->WorldRect().Center();
    for (const engine::Object* p = &o; p != nullptr; p = p->Parent()) {
        if (auto* canvas = p->GetComponent<engine::Canvas>()) {
            float s = canvas->ScaleFactor(engine::ScreenOf(scene));
            return {c.x * s, c.y * s};
        }
    }
    return c;
}

// The radius of the tube's suction volume, world units.
float SuctionRadius(const MagTubeController& tube) {
    auto* capsule = tube.GetObject().GetComponent<engine::CapsuleCollider>();
    float scale = tube.GetTransform().LossyScale().x;
    return capsule != nullptr ? capsule->radius * scale : 0.7f;
}

}  // namespace

AutoPlayer::AutoPlayer(engine::Scene& scene, OfferChoice offers, bool visitSkins,
                       AutoplayStrategy strategy)
    : scene_(scene),
      offers_(offers),
      visitSkins_(visitSkins),
      strategy_(strategy),
      buttons_(scene) {
    // The bead lists for the largest level, written through now so that no level grows them.
    engine::ReserveWrittenThrough(beads_, kExpectedBeads);
    engine::ReserveWrittenThrough(candidates_, kExpectedBeads);
    engine::ReserveWrittenThrough(candidateAt_, kExpectedBeads);
    engine::ReserveWrittenThrough(chased_, kExpectedBeads);
    engine::ReserveWrittenThrough(skipUntil_, kExpectedBeads);
}

AutoPlayer::~AutoPlayer() = default;

double AutoPlayer::Now() const {
    return scene_.time.time;
}

float AutoPlayer::FrameTime() const {
    return scene_.time.deltaTime > 0 ? scene_.time.deltaTime : 1.0f / 60.0f;
}

engine::Vec2 AutoPlayer::ScreenSize() const {
    return engine::ScreenOf(scene_);
}

engine::Vec2 AutoPlayer::PressPoint() const {
    engine::Vec2 s = ScreenSize();
    // Lower half, clear of the interface: try a few spots from the middle outwards.
    const engine::Vec2 candidates[] = {
        {0.5f, 0.4f}, {0.5f, 0.33f}, {0.3f, 0.36f}, {0.7f, 0.36f}, {0.5f, 0.45f}};
    for (auto c : candidates) {
        engine::Vec2 p{s.x * c.x, s.y * c.y};
        if (!engine::UiInput::IsOverInterface(scene_, p))
            return p;
    }
    return {s.x * 0.5f, s.y * 0.4f};
}

void AutoPlayer::PressAt(engine::Vec2 at) {
    if (held_ || (!script_.empty() && script_.back().held))
        script_.push_back({script_.empty() ? pointer_ : script_.back().at, false});
    script_.push_back({at, false});  // the pointer arrives before it goes down
    script_.push_back({at, true});
    EmitStep();
}

void AutoPlayer::Tap(engine::Vec2 at) {
    PressAt(at);
    script_.push_back({at, false});
}

void AutoPlayer::Release() {
    if (!held_)
        return;
    script_.push_back({pointer_, false});
    EmitStep();
}

void AutoPlayer::EmitStep() {
    if (script_.empty())
        return;
    PointerStep step = script_.front();
    script_.pop_front();
    pointer_ = step.at;
    held_ = step.held;
    scene_.input.FeedPointerPosition(pointer_);
    scene_.input.FeedPointerButton(held_);
}

void AutoPlayer::StartLevel() {
    buttons_.Forget();
    phase_ = Phase::Choosing;
    phaseSince_ = Now();
    kind_ = {};
    retapKind_ = false;
    map_.reset();
    route_.clear();
    target_ = -1;
    skipUntil_.clear();
    chased_.clear();
    lockWait_ = 0;
    lastRising_ = 0;
    cooldownFrames_ = 0;
    sweepPhase_ = SweepPhase::Choosing;
    sweepKind_ = 0;
    sweepPath_.clear();
}

void AutoPlayer::Act(const GameManager& gm) {
    if (gm.levelLoadCount != seenLevel_) {
        seenLevel_ = gm.levelLoadCount;
        script_.clear();
        StartLevel();
        // One visit to the skin screen per level: a pack bought there reloads the same level.
        int visitKey = 2 * gm.GetUserFacingLevelNumber() + (gm.playingBonusLevel ? 1 : 0);
        if (visitKey != skinVisitLevel_) {
            skinVisitLevel_ = visitKey;
            skinVisit_ = SkinVisit::NotYet;
        }
        Release();
        return;
    }
    if (!script_.empty()) {
        EmitStep();
        return;
    }
    if (cooldownFrames_ > 0) {
        --cooldownFrames_;
        return;
    }
    if (!gm.levelComplete)
        levelEndSince_ = Now();
    if (gm.levelComplete) {
        if (held_) {
            Release();
            return;
        }
        AnswerLevelEnd();
        return;
    }
    if (!gm.gameInProgress)
        return;
    bool visiting = skinVisit_ != SkinVisit::NotYet && skinVisit_ != SkinVisit::Done;
    if (visitSkins_ && !held_ && (visiting || !gm.userTapped) && VisitSkinScreen(gm))
        return;
    if (gm.UIOpen) {
        // A panel over the board (the skin screen, opened by the game or by a stray tap):
        // close it before playing on.
        if (held_)
            Release();
        else
            TapButtonBoundTo("OnCloseSkinsUiPanel");
        return;
    }
    if (!gm.userTapped) {
        // "Tap to Start": a press in the lower half, held until the game answers.
        if (!held_)
            PressAt(PressPoint());
        return;
    }
    const MagTubeController* tube = gm.magTube.Get();
    if (tube == nullptr || !tube->GetObject().ActiveInHierarchy())
        return;
    tubeAt_ = tube->GetTransform().Position();
    suction_ = SuctionRadius(*tube);
    EnsureMap(gm);
    if (strategy_ == AutoplayStrategy::Sweep) {
        Sweep(gm, *tube);
        return;
    }
    // The level's beads, looked up once a frame: none comes or goes while the player acts.
    beads_.clear();
    for (const auto& h : gm.balls)
        beads_.push_back(h.Get());
    Play(gm, *tube);
}

void AutoPlayer::EnsureMap(const GameManager& gm) {
    const BoardController* board = gm.board.Get();
    if (board == nullptr) {
        map_.reset();
        return;
    }
    if (!map_ || &map_->Board() != &board->GetObject()) {
        // Near a wall means a bead at the edge of the suction volume would touch it.
        map_ = std::make_unique<AutoPlayerMap>(board->GetObject(), suction_ + 0.25f);
    }
}

void AutoPlayer::Play(const GameManager& gm, const MagTubeController& tube) {
    switch (phase_) {
        case Phase::Choosing:
            Choose(gm, tube);
            return;
        case Phase::Gathering:
            Gather(gm, tube);
            return;
        case Phase::Carrying:
            Carry(gm, tube);
            return;
        case Phase::Settling:
            if (Now() - phaseSince_ >= kSettleSeconds) {
                phase_ = Phase::Choosing;
                phaseSince_ = Now();
            }
            return;
    }
}

bool AutoPlayer::IsOfKind(const BallController& b, Kind kind) const {
    return kind.skin ? static_cast<int>(b.skinObject) == kind.value
                     : static_cast<int>(b.ballColor) == kind.value;
}

bool AutoPlayer::TubeIsOfKind(const MagTubeController& tube) const {
    return kind_.skin ? static_cast<int>(tube.skinObject) == kind_.value
                      : static_cast<int>(tube.ballColor) == kind_.value;
}

bool AutoPlayer::IsTarget(int index, const MagTubeController& tube, Kind kind) const {
    const BallController* b = beads_[static_cast<size_t>(index)];
    if (b == nullptr || b->isHome || b->ballIsReturningToBoard || !IsOfKind(*b, kind))
        return false;
    if (b->GetObject().Parent() == &tube.GetObject() && !IsAdrift(*b) &&
        (b->isKinematic || !IsAcrossWall(*b))) {
        return false;  // in the tube, or on its way up
    }
    if (static_cast<size_t>(index) < skipUntil_.size() &&
        skipUntil_[static_cast<size_t>(index)] > Now()) {
        return false;
    }
    engine::Vec3 p = b->GetTransform().Position();
    // Out of the tube's reach (the tube stays within its bounds, its suction volume reaches a
    // little further), or fallen off the board (the surface sends it back).
    float reach = suction_ + kBeadRadiusPerScale * b->GetTransform().LossyScale().x;
    return p.y > kOffBoardHeight && std::abs(p.x) <= tube.xBoundaryDistance + reach &&
           std::abs(p.z) <= tube.zBoundaryDistance + reach;
}

bool AutoPlayer::IsAdrift(const BallController& b) const {
    // Held by the tube but far outside its suction volume: it hangs off the tube and never rises.
    float dist = (Flat(b.GetTransform().Position()) - Flat(tubeAt_)).Length();
    return dist > suction_ + kAdriftMargin;
}

bool AutoPlayer::IsAcrossWall(const BallController& b) const {
    // A bead low behind a wall from the tube's middle is pulled into the wall, not up.
    engine::Vec3 p = b.GetTransform().Position();
    if (!map_ || p.y - kBeadRadiusPerScale * b.GetTransform().LossyScale().x > map_->WallTop())
        return false;
    engine::Vec3 from = tubeAt_;
    engine::Vec3 d = Flat(p - from);
    int steps = static_cast<int>(d.Length() / (0.5f * AutoPlayerMap::kCellSize)) + 1;
    for (int k = 1; k < steps; ++k) {
        engine::Vec3 q = from + d * (static_cast<float>(k) / static_cast<float>(steps));
        if (map_->At(q) == AutoPlayerMap::Cell::Wall)
            return true;
    }
    return false;
}

AutoPlayer::Kind AutoPlayer::ChooseKind(const GameManager& gm,
                                        const MagTubeController& tube) const {
    // The kind with the most beads still to fetch, keeping the current one while it has any.
    Kind best;
    int bestCount = 0;
    bool skin = gm.skinMode == SkinMode::Skin;
    std::vector<std::pair<int, int>> counts;  // kind value, beads to fetch
    for (int i = 0; i < static_cast<int>(beads_.size()); ++i) {
        const BallController* b = beads_[static_cast<size_t>(i)];
        if (b == nullptr)
            continue;
        Kind k{skin, skin ? static_cast<int>(b->skinObject) : static_cast<int>(b->ballColor)};
        if (!IsTarget(i, tube, k))
            continue;
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == k.value; });
        if (it == counts.end())
            counts.push_back({k.value, 1});
        else
            ++it->second;
    }
    for (const auto& [value, count] : counts) {
        if (kind_.skin == skin && value == kind_.value && count > 0)
            return kind_;
        if (count > bestCount) {
            bestCount = count;
            best = {skin, value};
        }
    }
    return best;
}

bool AutoPlayer::TapButtonForKind(const GameManager& gm, const MagTubeController& tube) {
    if (TubeIsOfKind(tube) && !retapKind_)
        return false;
    retapKind_ = false;
    // Button j serves entry j of the level's list; find the entry of our kind.
    int index = -1;
    if (kind_.skin) {
        // A skin button shows its object's icon: match it through the pack's objects.
        int pack = gm.currentSkinPackIndex;
        for (size_t j = 0; j < gm.finalSkinIdsInLevel.size(); ++j) {
            if (pack < 0 || pack >= static_cast<int>(gm.skinPacks.size()))
                break;
            const auto& objs = gm.skinPacks[static_cast<size_t>(pack)].skinsInPack;
            int id = gm.finalSkinIdsInLevel[j];
            if (id >= 0 && id < static_cast<int>(objs.size()) &&
                static_cast<int>(objs[static_cast<size_t>(id)]) == kind_.value) {
                index = static_cast<int>(j);
            }
        }
    } else {
        for (size_t j = 0; j < gm.finalColorsInLevel.size(); ++j) {
            if (static_cast<int>(gm.finalColorsInLevel[j]) == kind_.value)
                index = static_cast<int>(j);
        }
    }
    int config = gm.currentUiButtonConfigID;
    if (index < 0 || config < 0 || config >= static_cast<int>(gm.uiButtonConfigs.size()))
        return false;
    const auto& buttons = gm.uiButtonConfigs[static_cast<size_t>(config)].buttons;
    if (index >= static_cast<int>(buttons.size()))
        return false;
    const engine::Image* img = buttons[static_cast<size_t>(index)].Get();
    if (img == nullptr || !img->GetObject().ActiveInHierarchy())
        return false;
    engine::Vec2 at = ScreenCenterOf(scene_, img->GetObject());
    const engine::Button* hit = engine::UiInput::HitTest(scene_, at);
    if (hit == nullptr || &hit->GetObject() != &img->GetObject())
        return false;  // covered, or not shown yet
    Tap(at);
    return true;
}

const HomeCompartmentController* AutoPlayer::HomeOfKind(const GameManager& gm) const {
    const BoardController* board = gm.board.Get();
    if (board == nullptr)
        return nullptr;
    for (const auto& h : board->homeCompartments) {
        const HomeCompartmentController* c = h.Get();
        if (c == nullptr || !c->homeEnabled || !c->GetObject().ActiveInHierarchy())
            continue;
        bool match = kind_.skin ? static_cast<int>(c->skinObject) == kind_.value
                                : static_cast<int>(c->ballColor) == kind_.value;
        if (match)
            return c;
    }
    return nullptr;
}

engine::Vec3 AutoPlayer::HomeCenter(const HomeCompartmentController& home) {
    // The middle of the compartment's counting volume, found once per compartment.
    if (homeSeen_.Get() != &home) {
        homeSeen_ = &home;
        homeVolume_ = nullptr;
        std::vector<engine::BoxCollider*> boxes;
        home.GetObject().GetComponentsInChildren(boxes);
        for (const engine::BoxCollider* box : boxes) {
            if (box->isTrigger && &box->GetObject() == &home.GetObject()) {
                homeVolume_ = box;
                break;
            }
        }
    }
    if (const engine::BoxCollider* box = homeVolume_.Get())
        return box->GetTransform().TransformPoint(box->center);
    return home.GetTransform().Position();
}

AutoPlayer::Load AutoPlayer::LoadOf(const MagTubeController& tube) const {
    Load load;
    for (const BallController* b : beads_) {
        if (b == nullptr || !IsOfKind(*b, kind_) || b->GetObject().Parent() != &tube.GetObject())
            continue;
        if (b->isKinematic) {
            ++load.locked;
        } else if (IsAdrift(*b)) {
            load.adrift = true;
        } else if (!b->isHome) {
            ++load.rising;
        }
    }
    return load;
}

void AutoPlayer::LetGo(Phase next) {
    Release();
    phase_ = next;
    phaseSince_ = Now();
    route_.clear();
    target_ = -1;
    lockWait_ = 0;
    lastRising_ = 0;
}

void AutoPlayer::Choose(const GameManager& gm, const MagTubeController& tube) {
    if (held_) {
        Release();
        return;
    }
    kind_ = ChooseKind(gm, tube);
    if (kind_.value < 0) {
        // Nothing to fetch now: the rest is home, on its way back, or was left for a while.
        std::fill(skipUntil_.begin(), skipUntil_.end(), 0.0);
        return;
    }
    if (TapButtonForKind(gm, tube))
        return;  // the tube's kind is looked at again once the tap is done
    if (!TubeIsOfKind(tube))
        return;
    PressAt(PressPoint());
    phase_ = Phase::Gathering;
    phaseSince_ = Now();
    target_ = -1;
    lockWait_ = 0;
    lastRising_ = 0;
}

bool AutoPlayer::PickTarget(const MagTubeController& tube) {
    // The bead of the kind that is cheapest to reach, walls counting heavily. The map works out
    // its costs only as far as the cheapest bead, and keeps them while the tube stays in its
    // cell.
    candidates_.clear();
    candidateAt_.clear();
    for (int i = 0; i < static_cast<int>(beads_.size()); ++i) {
        if (IsTarget(i, tube, kind_)) {
            candidates_.push_back(i);
            candidateAt_.push_back(beads_[static_cast<size_t>(i)]->GetTransform().Position());
        }
    }
    int best = -1;
    if (!candidates_.empty()) {
        map_->Spread(tubeAt_);
        best = map_->Cheapest(candidateAt_);
    }
    target_ = best >= 0 ? candidates_[static_cast<size_t>(best)] : -1;
    route_.clear();
    routeStep_ = 0;
    routeSince_ = Now();
    if (target_ < 0)
        return false;
    route_ = map_->RouteTo(candidateAt_[static_cast<size_t>(best)]);
    return !route_.empty();
}

void AutoPlayer::Gather(const GameManager& gm, const MagTubeController& tube) {
    if (!held_ || !map_) {
        phase_ = Phase::Choosing;
        return;
    }
    Load load = LoadOf(tube);
    if (load.adrift) {
        // The tube holds a bead from afar: let go and tap the kind again, which empties its
        // list of beads inside, then fetch that bead like any other.
        retapKind_ = true;
        LetGo(Phase::Settling);
        return;
    }
    bool stuck = lockWait_ >= kLockWaitSeconds && load.locked >= kFullWhenStuck;
    if (load.Total() > 0 &&
        (load.Total() >= kFullLoad || stuck || Now() - phaseSince_ > kMaxGatherSeconds)) {
        StartCarrying(gm, tube);
        return;
    }
    if (target_ >= 0 && IsTarget(target_, tube, kind_)) {
        // A bead chased this long in all that does not come (wedged, out of reach, or lost
        // again each time the tube moves on): leave it for a while.
        chased_.resize(beads_.size(), 0.0f);
        skipUntil_.resize(beads_.size(), 0.0);
        float& chased = chased_[static_cast<size_t>(target_)];
        chased += FrameTime();
        if (chased > kTargetPatience) {
            chased = 0;
            skipUntil_[static_cast<size_t>(target_)] = Now() + kSkipSeconds;
            target_ = -1;
        }
    }
    bool replan =
        target_ < 0 || !IsTarget(target_, tube, kind_) || Now() - routeSince_ > kReplanSeconds;
    if (replan && !PickTarget(tube)) {
        if (load.rising > 0 && lockWait_ < kLockWaitSeconds) {
            // Nothing more to fetch: give the beads still rising the time to lock first.
            lockWait_ += FrameTime();
            Steer(tube, tubeAt_, kGatherSpeed);
        } else if (load.Total() > 0) {
            StartCarrying(gm, tube);
        } else {
            LetGo(Phase::Settling);
        }
        return;
    }
    FollowRoute(tube, load, kGatherSpeed);
}

void AutoPlayer::StartCarrying(const GameManager& gm, const MagTubeController& tube) {
    phase_ = Phase::Carrying;
    phaseSince_ = Now();
    dwellFrames_ = 0;
    route_.clear();
    routeSince_ = -kReplanSeconds;
    Carry(gm, tube);
}

void AutoPlayer::Carry(const GameManager& gm, const MagTubeController& tube) {
    const HomeCompartmentController* home = HomeOfKind(gm);
    if (!held_ || !map_ || home == nullptr) {
        LetGo(Phase::Settling);
        return;
    }
    engine::Vec3 center = HomeCenter(*home);
    if (Now() - routeSince_ > 2 * kReplanSeconds) {
        map_->Spread(tubeAt_);
        route_ = map_->RouteTo(center);
        routeStep_ = 0;
        routeSince_ = Now();
    }
    float dist = (Flat(center) - Flat(tubeAt_)).Length();
    if (dist < kOverHome) {
        Steer(tube, center, kCarrySpeed);
        if (++dwellFrames_ >= kDwellFrames)
            LetGo(Phase::Settling);
        return;
    }
    dwellFrames_ = 0;
    FollowRoute(tube, LoadOf(tube), kCarrySpeed);
}

void AutoPlayer::FollowRoute(const MagTubeController& tube, Load load, float speed) {
    if (route_.empty()) {
        Steer(tube, tubeAt_, speed);
        return;
    }
    engine::Vec3 at = Flat(map_->ToBoard(tubeAt_));
    while (routeStep_ + 1 < route_.size() &&
           (route_[routeStep_] - at).Length() < 1.5f * AutoPlayerMap::kCellSize) {
        ++routeStep_;
    }
    // Aim a little ahead along the route, so the tube cuts the grid's corners.
    size_t aim = std::min(routeStep_ + 2, route_.size() - 1);
    engine::Vec3 ahead = map_->ToWorld(route_[aim]);
    // Beads still rising hang low and would be dragged through a wall: wait for them to lock.
    if (load.rising > lastRising_)
        lockWait_ = 0;
    lastRising_ = load.rising;
    if (load.rising == 0) {
        lockWait_ = 0;
    } else if (lockWait_ < kLockWaitSeconds && WouldDragThroughWall(tube, ahead)) {
        lockWait_ += FrameTime();
        Steer(tube, tubeAt_, speed);
        return;
    }
    Steer(tube, ahead, speed);
}

bool AutoPlayer::WouldDragThroughWall(const MagTubeController& tube, engine::Vec3 toward) const {
    engine::Vec3 d = Flat(toward - tubeAt_);
    float len = d.Length();
    if (len < 1e-4f)
        return false;
    d = d * (kDragLookahead / len);
    for (const BallController* b : beads_) {
        if (b == nullptr || !IsOfKind(*b, kind_) || b->isKinematic || b->isHome ||
            b->GetObject().Parent() != &tube.GetObject()) {
            continue;
        }
        engine::Vec3 p = b->GetTransform().Position();
        float radius = kBeadRadiusPerScale * b->GetTransform().LossyScale().x;
        if (p.y - radius > map_->WallTop() || map_->At(p) == AutoPlayerMap::Cell::Wall)
            continue;  // above the walls already, or on one and getting off it
        for (int k = 1; k <= 3; ++k) {
            if (map_->At(p + d * (static_cast<float>(k) / 3)) == AutoPlayerMap::Cell::Wall)
                return true;
        }
    }
    return false;
}

void AutoPlayer::Steer(const MagTubeController& tube, engine::Vec3 target, float speed) {
    // The tube follows the finger's travel: pixels x gain x the target rate's frame x ratio =
    // world units, whatever this frame's length.
    float dt = FrameTime();
    const engine::Time& time = scene_.time;
    const float frame = time.targetFrameRate > 0 ? 1.0f / static_cast<float>(time.targetFrameRate)
                                                 : time.fixedDeltaTime;
    float gainX = tube.movementMultiplier * frame * tube.widthRatio;
    float gainZ = tube.movementMultiplier * frame * tube.heightRatio;
    engine::Vec3 d = Flat(target) - Flat(tubeAt_);
    float len = d.Length();
    float step = speed * dt;
    if (len > step)
        d = d * (step / len);
    engine::Vec2 s = ScreenSize();
    pointer_.x = std::clamp(pointer_.x + d.x / gainX, 1.0f, s.x - 1);
    pointer_.y = std::clamp(pointer_.y + d.z / gainZ, 1.0f, s.y - 1);
    scene_.input.FeedPointerPosition(pointer_);
}

void AutoPlayer::AnswerLevelEnd() {
    // A person reads the buttons on screen; the player reads what each one does, in the order
    // it prefers them. Declining takes no video and refuses the gift, and takes the bonus level
    // when its offer is the only way on; accepting takes the ten-times video, the gift and the
    // bonus level.
    static const char* const kDecline[] = {"GoToNextLevel", "SkipBonusLevelButton",
                                           "OnLoseTheGiftButtonPressed", "PlayBonusLevelButton"};
    static const char* const kAccept[] = {"ShowRewardAdForBonusLevel", "OnGetTheGiftButtonPressed",
                                          "PlayBonusLevelButton", "GoToNextLevel",
                                          "SkipBonusLevelButton"};
    std::span<engine::Button* const> buttons = buttons_.All();
    const std::span<const char* const> wanted = offers_ == OfferChoice::Accept
                                                    ? std::span<const char* const>(kAccept)
                                                    : std::span<const char* const>(kDecline);
    // An accepting player waits for the offers to slide in before it settles for going on.
    bool patient = offers_ == OfferChoice::Accept && Now() - levelEndSince_ < kOfferPatience;
    // Few of the buttons are live at a level end: find them once, not once a wanted method.
    liveButtons_.clear();
    for (engine::Button* b : buttons) {
        if (b->interactable && b->IsActiveAndEnabled())
            liveButtons_.push_back(b);
    }
    for (const char* word : wanted) {
        bool fallback = std::string_view(word) == "GoToNextLevel" ||
                        std::string_view(word) == "SkipBonusLevelButton";
        if (patient && fallback)
            break;
        for (engine::Button* b : liveButtons_) {
            bool match = std::any_of(b->onClick.begin(), b->onClick.end(),
                                     [&](const auto& c) { return c.method == word; });
            if (!match)
                continue;
            engine::Vec2 at = ScreenCenterOf(scene_, b->GetObject());
            const engine::Vec2 screen = ScreenSize();
            if (at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y)
                continue;  // parked off the screen
            if (engine::UiInput::HitTest(scene_, at) != b)
                continue;  // covered or moving in
            Tap(at);
            cooldownFrames_ = kLevelEndCooldown;
            return;
        }
    }
    buttons_.Missed();
}

}  // namespace magbeads
