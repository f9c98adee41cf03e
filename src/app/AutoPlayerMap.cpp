#include "app/AutoPlayerMap.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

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
        solids.push_back({{Flat(c), u.Normalized(), v.Normalized(), u.Length(), v.Length()}, top});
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
    width_ = std::max(1, static_cast<int>(std::ceil(2 * extentX / kCellSize)));
    depth_ = std::max(1, static_cast<int>(std::ceil(2 * extentZ / kCellSize)));
    cells_.assign(static_cast<size_t>(width_) * static_cast<size_t>(depth_), Cell::Open);
    for (int i = 0; i < width_ * depth_; ++i) {
        engine::Vec3 p = CenterOf(i);
        if (f.DistanceTo(p) > 0) {
            cells_[static_cast<size_t>(i)] = Cell::Off;
            continue;
        }
        float nearest = kInfinity;
        for (const Box& b : solids) {
            if (b.top > kFloorLevel)
                nearest = std::min(nearest, b.footprint.DistanceTo(p));
        }
        if (nearest < kOnWall)
            cells_[static_cast<size_t>(i)] = Cell::Wall;
        else if (nearest < clearance)
            cells_[static_cast<size_t>(i)] = Cell::NearWall;
    }
}

int AutoPlayerMap::IndexOf(engine::Vec3 onBoard) const {
    int x =
        std::clamp(static_cast<int>(std::floor((onBoard.x - minX_) / kCellSize)), 0, width_ - 1);
    int z =
        std::clamp(static_cast<int>(std::floor((onBoard.z - minZ_) / kCellSize)), 0, depth_ - 1);
    return z * width_ + x;
}

engine::Vec3 AutoPlayerMap::CenterOf(int index) const {
    int x = index % width_, z = index / width_;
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
    cost_.assign(cells_.size(), kInfinity);
    from_.assign(cells_.size(), -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    int start = IndexOf(ToBoard(fromWorld));
    cost_[static_cast<size_t>(start)] = 0;
    open.push({0.0f, start});
    constexpr float kDiagonal = 1.41421356f;
    while (!open.empty()) {
        auto [cost, at] = open.top();
        open.pop();
        if (cost > cost_[static_cast<size_t>(at)])
            continue;
        int x = at % width_, z = at / width_;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx, nz = z + dz;
                if ((dx == 0 && dz == 0) || nx < 0 || nz < 0 || nx >= width_ || nz >= depth_)
                    continue;
                int next = nz * width_ + nx;
                float step = (dx != 0 && dz != 0 ? kDiagonal : 1.0f) * kCellSize * StepCost(next);
                if (cost + step < cost_[static_cast<size_t>(next)]) {
                    cost_[static_cast<size_t>(next)] = cost + step;
                    from_[static_cast<size_t>(next)] = at;
                    open.push({cost + step, next});
                }
            }
        }
    }
}

float AutoPlayerMap::CostTo(engine::Vec3 world) const {
    if (cost_.empty())
        return kInfinity;
    return cost_[static_cast<size_t>(IndexOf(ToBoard(world)))];
}

std::vector<engine::Vec3> AutoPlayerMap::RouteTo(engine::Vec3 world) const {
    std::vector<engine::Vec3> route;
    if (cost_.empty())
        return route;
    engine::Vec3 target = ToBoard(world);
    int at = IndexOf(target);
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
