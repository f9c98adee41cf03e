#include "app/AutoPlayerSweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/AutoPlayer.h"
#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "board/MagTubeController.h"
#include "game/GameManager.h"
#include "platform/components/Collider.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace magbeads {

namespace {

// How fast the finger sweeps the open board, sweeps over a walled compartment (where beads
// need the time to rise clear of the walls) and carries a load home, world units per second.
constexpr float kSweepSpeed = 12.0f;
constexpr float kSweepOverHomeSpeed = 5.0f;
constexpr float kSweepCarrySpeed = 10.0f;
// Rows are this many suction radii apart.
constexpr float kRowsPerRadius = 1.8f;
// How far inside the floor's edge the rows run, world units: the walls stand there.
constexpr float kFloorInset = 0.25f;
// A band of the board thinner than this share of the row spacing is not swept on its own.
constexpr float kThinBand = 0.5f;
// How close, world units, the tube comes to a waypoint before it heads for the next.
constexpr float kAtWaypoint = 0.3f;
// Seconds held still after a sweep, so that the beads still rising lock before the carry.
constexpr float kLockSeconds = 1.0f;
// Seconds after a release before the next kind.
constexpr float kSweepSettleSeconds = 0.6f;
// How close, world units, the tube comes over a compartment's middle before it lets go.
constexpr float kOverHomeSweep = 0.25f;
// Frames held still over the compartment before letting go.
constexpr int kSweepDwellFrames = 6;

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}

float Height(SweepRect r) {
    return r.maxZ - r.minZ;
}

// The rows of one band, each from the side the last one ended on.
void SweepBand(SweepRect r, float spacing, engine::Vec3 from, std::vector<engine::Vec3>& path) {
    if (r.maxX <= r.minX || r.maxZ <= r.minZ)
        return;
    // The first and last rows run along the band's edges, the others evenly between.
    const int rows = 1 + static_cast<int>(std::ceil(Height(r) / spacing));
    const float step = Height(r) / static_cast<float>(rows - 1);
    const engine::Vec3 at = path.empty() ? from : path.back();
    const bool upward = std::abs(at.z - r.minZ) <= std::abs(at.z - r.maxZ);
    bool leftFirst = std::abs(at.x - r.minX) <= std::abs(at.x - r.maxX);
    for (int i = 0; i < rows; ++i) {
        const int row = upward ? i : rows - 1 - i;
        const float z = r.minZ + static_cast<float>(row) * step;
        path.push_back({leftFirst ? r.minX : r.maxX, 0, z});
        path.push_back({leftFirst ? r.maxX : r.minX, 0, z});
        leftFirst = !leftFirst;
    }
}

}  // namespace

std::vector<engine::Vec3> SweepPath(SweepRect floor, SweepRect hole, float spacing,
                                    engine::Vec3 from) {
    hole.minX = std::clamp(hole.minX, floor.minX, floor.maxX);
    hole.maxX = std::clamp(hole.maxX, floor.minX, floor.maxX);
    hole.minZ = std::clamp(hole.minZ, floor.minZ, floor.maxZ);
    hole.maxZ = std::clamp(hole.maxZ, floor.minZ, floor.maxZ);
    const SweepRect below{floor.minX, floor.minZ, floor.maxX, hole.minZ};
    const SweepRect left{floor.minX, hole.minZ, hole.minX, hole.maxZ};
    const SweepRect above{floor.minX, hole.maxZ, floor.maxX, floor.maxZ};
    const SweepRect right{hole.maxX, hole.minZ, floor.maxX, hole.maxZ};
    // The sides beside the hole are joined through a band that is wide enough to sweep.
    std::vector<SweepRect> order;
    if (Height(above) < kThinBand * spacing)
        order = {left, below, right};
    else if (Height(below) < kThinBand * spacing)
        order = {left, above, right};
    else
        order = {below, left, above, right};
    // The hole last: the beads of the kind lifted there are let go where they were.
    order.push_back(hole);
    std::vector<engine::Vec3> path;
    for (const SweepRect& band : order)
        SweepBand(band, spacing, from, path);
    return path;
}

std::vector<AutoPlayer::Kind> AutoPlayer::KindsOnButtons(const GameManager& gm) const {
    // What the colour buttons show, in their order.
    std::vector<Kind> kinds;
    if (gm.skinMode == SkinMode::Skin) {
        const int pack = gm.currentSkinPackIndex;
        if (pack < 0 || pack >= static_cast<int>(gm.skinPacks.size()))
            return kinds;
        const auto& objs = gm.skinPacks[static_cast<size_t>(pack)].skinsInPack;
        for (int id : gm.finalSkinIdsInLevel) {
            if (id >= 0 && id < static_cast<int>(objs.size()))
                kinds.push_back({true, static_cast<int>(objs[static_cast<size_t>(id)])});
        }
    } else {
        for (BallColor c : gm.finalColorsInLevel)
            kinds.push_back({false, static_cast<int>(c)});
    }
    return kinds;
}

bool AutoPlayer::KindIsHome(const GameManager& gm, Kind kind) const {
    // A compartment whose label reads 100% holds every bead of its kind.
    const BoardController* board = gm.board.Get();
    if (board == nullptr)
        return false;
    for (const auto& h : board->homeCompartments) {
        const HomeCompartmentController* c = h.Get();
        if (c == nullptr || !c->homeEnabled)
            continue;
        const bool match = kind.skin ? static_cast<int>(c->skinObject) == kind.value
                                     : static_cast<int>(c->ballColor) == kind.value;
        const engine::WorldLabel* label = c->TextCount.Get();
        if (match)
            return label != nullptr && label->text == "100%";
    }
    return false;
}

engine::Vec3 AutoPlayer::WithinTubeBounds(const MagTubeController& tube, engine::Vec3 world) const {
    return {std::clamp(world.x, -tube.xBoundaryDistance, tube.xBoundaryDistance), world.y,
            std::clamp(world.z, -tube.zBoundaryDistance, tube.zBoundaryDistance)};
}

void AutoPlayer::Sweep(const GameManager& gm, const MagTubeController& tube) {
    switch (sweepPhase_) {
        case SweepPhase::Choosing:
            SweepChoose(gm, tube);
            return;
        case SweepPhase::Sweeping:
            SweepAlong(tube);
            return;
        case SweepPhase::Waiting:
            Steer(tube, tubeAt_, kSweepSpeed);
            if (Now() - phaseSince_ >= kLockSeconds) {
                sweepPhase_ = SweepPhase::Carrying;
                phaseSince_ = Now();
                dwellFrames_ = 0;
            }
            return;
        case SweepPhase::Carrying:
            SweepCarry(gm, tube);
            return;
        case SweepPhase::Settling:
            if (Now() - phaseSince_ >= kSweepSettleSeconds) {
                ++sweepKind_;
                sweepPhase_ = SweepPhase::Choosing;
                phaseSince_ = Now();
            }
            return;
    }
}

void AutoPlayer::SweepChoose(const GameManager& gm, const MagTubeController& tube) {
    if (held_) {
        Release();
        return;
    }
    if (!map_)
        return;
    // This pass's kind: the next in the buttons' order whose compartment is not full yet.
    const std::vector<Kind> kinds = KindsOnButtons(gm);
    const int n = static_cast<int>(kinds.size());
    int next = -1;
    for (int k = 0; k < n && next < 0; ++k) {
        const int i = (sweepKind_ + k) % n;
        if (!KindIsHome(gm, kinds[static_cast<size_t>(i)]))
            next = i;
    }
    if (next < 0)
        return;  // every label reads 100%: the level is ending
    sweepKind_ = next;
    const Kind kind = kinds[static_cast<size_t>(next)];
    if (kind.skin != kind_.skin || kind.value != kind_.value) {
        kind_ = kind;
        retapKind_ = true;
    }
    if (TapButtonForKind(gm, tube))
        return;  // the choice is looked at again once the tap is done
    if (!TubeIsOfKind(tube))
        return;
    const HomeCompartmentController* home = HomeOfKind(gm);
    if (home == nullptr)
        return;
    const SweepRect hole = HomeRect(*home);
    const engine::Vec3 lo = map_->FloorMin();
    const engine::Vec3 hi = map_->FloorMax();
    const SweepRect floor{lo.x + kFloorInset, lo.z + kFloorInset, hi.x - kFloorInset,
                          hi.z - kFloorInset};
    sweepPath_ = SweepPath(floor, hole, kRowsPerRadius * suction_, map_->ToBoard(tubeAt_));
    // Every compartment on screen, where the sweep slows down.
    sweepHomes_.clear();
    if (const BoardController* board = gm.board.Get()) {
        for (const auto& h : board->homeCompartments) {
            const HomeCompartmentController* c = h.Get();
            if (c != nullptr && c->homeEnabled)
                sweepHomes_.push_back(HomeRect(*c));
        }
    }
    sweepStep_ = 0;
    PressAt(PressPoint());
    sweepPhase_ = SweepPhase::Sweeping;
    phaseSince_ = Now();
}

SweepRect AutoPlayer::HomeRect(const HomeCompartmentController& home) {
    // The compartment's counting volume as the board shows it, widened by the tube's reach.
    const engine::Vec3 center = map_->ToBoard(HomeCenter(home));
    engine::Vec3 half{};
    if (const engine::BoxCollider* box = homeVolume_.Get())
        half = box->size * 0.5f;
    const float reach = suction_;
    return {center.x - half.x - reach, center.z - half.z - reach, center.x + half.x + reach,
            center.z + half.z + reach};
}

bool AutoPlayer::OverAHome() const {
    const engine::Vec3 at = map_->ToBoard(tubeAt_);
    return std::any_of(sweepHomes_.begin(), sweepHomes_.end(), [&](const SweepRect& r) {
        return at.x > r.minX && at.x < r.maxX && at.z > r.minZ && at.z < r.maxZ;
    });
}

void AutoPlayer::SweepAlong(const MagTubeController& tube) {
    if (!held_ || !map_) {
        sweepPhase_ = SweepPhase::Choosing;
        return;
    }
    while (sweepStep_ < sweepPath_.size()) {
        const engine::Vec3 at = WithinTubeBounds(tube, map_->ToWorld(sweepPath_[sweepStep_]));
        if ((Flat(at) - Flat(tubeAt_)).Length() > kAtWaypoint) {
            Steer(tube, at, OverAHome() ? kSweepOverHomeSpeed : kSweepSpeed);
            return;
        }
        ++sweepStep_;
    }
    sweepPhase_ = SweepPhase::Waiting;
    phaseSince_ = Now();
}

void AutoPlayer::SweepCarry(const GameManager& gm, const MagTubeController& tube) {
    const HomeCompartmentController* home = HomeOfKind(gm);
    if (!held_ || home == nullptr) {
        Release();
        sweepPhase_ = SweepPhase::Settling;
        phaseSince_ = Now();
        return;
    }
    const engine::Vec3 center = WithinTubeBounds(tube, HomeCenter(*home));
    if ((Flat(center) - Flat(tubeAt_)).Length() > kOverHomeSweep) {
        dwellFrames_ = 0;
        Steer(tube, center, kSweepCarrySpeed);
        return;
    }
    Steer(tube, center, kSweepCarrySpeed);
    if (++dwellFrames_ >= kSweepDwellFrames) {
        Release();
        sweepPhase_ = SweepPhase::Settling;
        phaseSince_ = Now();
    }
}

}  // namespace magbeads
