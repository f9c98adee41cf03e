#include "app/AutoPlayerMap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "platform/components/Collider.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace magbeads {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A cell this close to a wall's footprint is on it: a route there goes over the wall.
constexpr float kOnWall = 0.5f * AutoPlayerMap::kCellSize;
// A box whose top is this close to the board's level is floor, not wall.
constexpr float kFloorLevel = 0.05f;
// What a step into a cell costs, per world unit, by the kind of cell.
constexpr float kOpenCost = 1.0f;
constexpr float kNearWallCost = 1.5f;
constexpr float kWallCost = 25.0f;
// World units beyond the clearance within which a cell's distance to a box is measured.
constexpr float kBoundsSlack = 0.01f;
// A diagonal step's length, in straight steps.
constexpr float kDiagonal = 1.41421356f;

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

float AutoPlayerMap::Footprint::DistanceTo(engine::Vec3 p) const {
    engine::Vec3 rel = Flat(p - center);
    float a = std::max(std::abs(rel.Dot(u)) - halfU, 0.0f);
    float b = std::max(std::abs(rel.Dot(v)) - halfV, 0.0f);
    return std::sqrt(a * a + b * b);
}

AutoPlayerMap::AutoPlayerMap(const engine::Object& board, float clearance) : board_(&board) {
    Read(clearance);
}

engine::Vec3 AutoPlayerMap::ToBoard(engine::Vec3 world) const {
    return board_->GetTransform().InverseTransformPoint(world);
}

engine::Vec3 AutoPlayerMap::ToWorld(engine::Vec3 onBoard) const {
    return board_->GetTransform().TransformPoint(onBoard);
}

void AutoPlayerMap::Read(float clearance) {
    std::vector<engine::BoxCollider*> boxes;
    board_->GetComponentsInChildren(boxes);
    struct Box {
        Footprint footprint;
        float top = 0;
        // The footprint's bounds along x and z, widened by the clearance: a cell outside them is
        // farther than the clearance from this box, which then changes nothing about the cell.
        float loX = 0, hiX = 0, loZ = 0, hiZ = 0;
    };
    std::vector<Box> solids;
    for (const engine::BoxCollider* box : boxes) {
        // Walls stand still; a box on a body is a bead (or another moving thing).
        if (box->isTrigger || !box->Enabled() || box->AttachedRigidbody() != nullptr)
            continue;
        const engine::Transform& t = box->GetTransform();
        auto onBoard = [&](engine::Vec3 offset) {
            return ToBoard(t.TransformPoint(box->center + offset));
        };
        engine::Vec3 c = onBoard({});
        engine::Vec3 u = Flat(onBoard({box->size.x / 2, 0, 0}) - c);
        engine::Vec3 v = Flat(onBoard({0, 0, box->size.z / 2}) - c);
        float top =
            std::max(onBoard({0, box->size.y / 2, 0}).y, onBoard({0, -box->size.y / 2, 0}).y);
        if (u.Length() <= 0 || v.Length() <= 0)
            continue;
        Footprint footprint{Flat(c), u.Normalized(), v.Normalized(), u.Length(), v.Length()};
        // Widened a little more than the clearance, for the rounding of the distance.
        const float reachX = std::abs(u.x) + std::abs(v.x) + clearance + kBoundsSlack;
        const float reachZ = std::abs(u.z) + std::abs(v.z) + clearance + kBoundsSlack;
        solids.push_back({footprint, top, c.x - reachX, c.x + reachX, c.z - reachZ, c.z + reachZ});
    }
    const Box* floor = nullptr;
    for (const Box& b : solids) {
        if (b.top <= kFloorLevel &&
            (floor == nullptr || b.footprint.halfU * b.footprint.halfV >
                                     floor->footprint.halfU * floor->footprint.halfV)) {
            floor = &b;
        }
    }
    if (floor == nullptr)
        return;
    for (const Box& b : solids) {
        if (b.top > kFloorLevel)
            wallTop_ = std::max(wallTop_, b.top);
    }
    const Footprint& f = floor->footprint;
    float extentX = std::abs(f.u.x) * f.halfU + std::abs(f.v.x) * f.halfV;
    float extentZ = std::abs(f.u.z) * f.halfU + std::abs(f.v.z) * f.halfV;
    minX_ = f.center.x - extentX;
    minZ_ = f.center.z - extentZ;
    // A floor far larger than a board gets a grid of its middle (beads lie there).
    const auto cells = [](float extent) {
        return std::max(1, static_cast<int>(std::fmin(std::ceil(2 * extent / kCellSize), 2048)));
    };
    width_ = cells(extentX);
    depth_ = cells(extentZ);
    // A border of cells off the board all round: a step never leaves the grid.
    stride_ = width_ + 2;
    cells_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(depth_ + 2), Cell::Off);
    // Each wall measures its distance to the cells within its widened bounds only: the rows or
    // columns of cells, a cell more each way, whose centres can lie between `lo` and `hi`.
    const auto span = [](float lo, float hi, float min, int count) {
        const float first = std::floor((lo - min) / kCellSize) - 1;
        const float last = std::ceil((hi - min) / kCellSize) + 1;
        return std::pair{static_cast<int>(std::clamp(first, 0.0f, static_cast<float>(count))),
                         static_cast<int>(std::clamp(last, -1.0f, static_cast<float>(count - 1)))};
    };
    std::vector<float> nearest(cells_.size(), kInfinity);
    for (const Box& b : solids) {
        if (b.top <= kFloorLevel)
            continue;
        const auto [x0, x1] = span(b.loX, b.hiX, minX_, width_);
        const auto [z0, z1] = span(b.loZ, b.hiZ, minZ_, depth_);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const auto i = static_cast<size_t>((z + 1) * stride_ + x + 1);
                engine::Vec3 p = CenterOf(static_cast<int>(i));
                if (p.x >= b.loX && p.x <= b.hiX && p.z >= b.loZ && p.z <= b.hiZ)
                    nearest[i] = std::min(nearest[i], b.footprint.DistanceTo(p));
            }
        }
    }
    for (int z = 0; z < depth_; ++z) {
        for (int x = 0; x < width_; ++x) {
            const auto i = static_cast<size_t>((z + 1) * stride_ + x + 1);
            if (f.DistanceTo(CenterOf(static_cast<int>(i))) > 0)
                continue;
            cells_[i] = nearest[i] < kOnWall     ? Cell::Wall
                        : nearest[i] < clearance ? Cell::NearWall
                                                 : Cell::Open;
        }
    }
    neighbours_ = {-stride_, -1, 1, stride_, -stride_ - 1, -stride_ + 1, stride_ - 1, stride_ + 1};
    straightStep_.resize(cells_.size());
    diagonalStep_.resize(cells_.size());
    for (size_t i = 0; i < cells_.size(); ++i) {
        straightStep_[i] = kCellSize * StepCost(static_cast<int>(i));
        diagonalStep_[i] = kDiagonal * kCellSize * StepCost(static_cast<int>(i));
    }
}

int AutoPlayerMap::IndexOf(engine::Vec3 onBoard) const {
    int x =
        std::clamp(static_cast<int>(std::floor((onBoard.x - minX_) / kCellSize)), 0, width_ - 1);
    int z =
        std::clamp(static_cast<int>(std::floor((onBoard.z - minZ_) / kCellSize)), 0, depth_ - 1);
    return (z + 1) * stride_ + x + 1;
}

engine::Vec3 AutoPlayerMap::CenterOf(int index) const {
    int x = index % stride_ - 1, z = index / stride_ - 1;
    return {minX_ + (static_cast<float>(x) + 0.5f) * kCellSize, 0,
            minZ_ + (static_cast<float>(z) + 0.5f) * kCellSize};
}

AutoPlayerMap::Cell AutoPlayerMap::At(engine::Vec3 world) const {
    if (cells_.empty())
        return Cell::Off;
    engine::Vec3 p = ToBoard(world);
    if (p.x < minX_ || p.z < minZ_ || p.x >= minX_ + static_cast<float>(width_) * kCellSize ||
        p.z >= minZ_ + static_cast<float>(depth_) * kCellSize) {
        return Cell::Off;
    }
    return cells_[static_cast<size_t>(IndexOf(p))];
}

std::uint64_t AutoPlayerMap::Entry(float cost, int index) {
    // Costs are never negative, so their bits order as the costs do; the cell breaks ties.
    return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(cost)) << 32 |
           static_cast<std::uint32_t>(index);
}

float AutoPlayerMap::StepCost(int index) const {
    switch (cells_[static_cast<size_t>(index)]) {
        case Cell::Open:
            return kOpenCost;
        case Cell::NearWall:
            return kNearWallCost;
        case Cell::Wall:
            return kWallCost;
        case Cell::Off:
            break;
    }
    return kInfinity;
}

void AutoPlayerMap::Spread(engine::Vec3 fromWorld) {
    if (cells_.empty())
        return;
    int start = IndexOf(ToBoard(fromWorld));
    if (start == start_)
        return;  // the routes from this cell are the ones worked out (or being worked out)
    start_ = start;
    if (cost_.size() != cells_.size()) {
        cost_.assign(cells_.size(), kInfinity);
        from_.assign(cells_.size(), -1);
        settled_.assign(cells_.size(), 0);
        wanted_.assign(cells_.size(), 0);
    }
    // Only the cells the last spread gave a cost have anything to forget.
    for (int at : touched_) {
        cost_[static_cast<size_t>(at)] = kInfinity;
        from_[static_cast<size_t>(at)] = -1;
        settled_[static_cast<size_t>(at)] = 0;
    }
    touched_.clear();
    open_.clear();
    cost_[static_cast<size_t>(start)] = 0;
    touched_.push_back(start);
    open_.push_back(Entry(0.0f, start));
}

int AutoPlayerMap::SettleNext() {
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<>());
        const std::uint64_t entry = open_.back();
        open_.pop_back();
        const auto at = static_cast<int>(entry & 0xffffffffu);
        const float cost = std::bit_cast<float>(static_cast<std::uint32_t>(entry >> 32));
        if (cost > cost_[static_cast<size_t>(at)])
            continue;  // a stale entry: the cell was reached more cheaply since
        settled_[static_cast<size_t>(at)] = 1;
        // Entries are unique (a cell's cost only falls), so the order in which the neighbours
        // are offered does not change the order in which cells are taken.
        for (size_t k = 0; k < neighbours_.size(); ++k) {
            const auto next = static_cast<size_t>(at + neighbours_[k]);
            const float reached = cost + (k < 4 ? straightStep_[next] : diagonalStep_[next]);
            if (reached < cost_[next]) {
                if (std::isinf(cost_[next]))
                    touched_.push_back(static_cast<int>(next));
                cost_[next] = reached;
                from_[next] = at;
                open_.push_back(Entry(reached, static_cast<int>(next)));
                std::push_heap(open_.begin(), open_.end(), std::greater<>());
            }
        }
        return at;
    }
    return -1;
}

void AutoPlayerMap::SettleUpTo(int index) {
    while (settled_[static_cast<size_t>(index)] == 0 && SettleNext() >= 0) {
    }
}

float AutoPlayerMap::CostTo(engine::Vec3 world) {
    if (cost_.empty())
        return kInfinity;
    int at = IndexOf(ToBoard(world));
    SettleUpTo(at);
    return cost_[static_cast<size_t>(at)];
}

int AutoPlayerMap::Cheapest(std::span<const engine::Vec3> worlds) {
    if (cost_.empty() || worlds.empty())
        return -1;
    askedCells_.resize(worlds.size());
    for (size_t i = 0; i < worlds.size(); ++i)
        askedCells_[i] = IndexOf(ToBoard(worlds[i]));
    // Settle until one of the cells is (none needed when one is already): then none of the
    // others can cost less, and those that cost the same have their cost already, as the cell
    // each is reached from costs less and was settled before.
    bool settled = std::any_of(askedCells_.begin(), askedCells_.end(),
                               [&](int c) { return settled_[static_cast<size_t>(c)] != 0; });
    if (!settled) {
        for (int c : askedCells_)
            wanted_[static_cast<size_t>(c)] = 1;
        for (int at = SettleNext(); at >= 0 && wanted_[static_cast<size_t>(at)] == 0;
             at = SettleNext()) {
        }
        for (int c : askedCells_)
            wanted_[static_cast<size_t>(c)] = 0;
    }
    float best = kInfinity;
    int bestIndex = -1;
    for (size_t i = 0; i < askedCells_.size(); ++i) {
        float cost = cost_[static_cast<size_t>(askedCells_[i])];
        if (cost < best) {
            best = cost;
            bestIndex = static_cast<int>(i);
        }
    }
    return bestIndex;
}

std::vector<engine::Vec3> AutoPlayerMap::RouteTo(engine::Vec3 world) {
    std::vector<engine::Vec3> route;
    if (cost_.empty())
        return route;
    engine::Vec3 target = ToBoard(world);
    int at = IndexOf(target);
    SettleUpTo(at);
    if (std::isinf(cost_[static_cast<size_t>(at)]))
        return route;
    route.push_back({target.x, 0, target.z});
    for (at = from_[static_cast<size_t>(at)]; at >= 0 && from_[static_cast<size_t>(at)] >= 0;
         at = from_[static_cast<size_t>(at)]) {
        route.push_back(CenterOf(at));
    }
    std::reverse(route.begin(), route.end());
    return route;
}

}  // namespace magbeads
