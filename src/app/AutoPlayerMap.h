#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace engine {
class Object;
}  // namespace engine

namespace magbeads {

/// The active board as the built-in player sees it from above: a grid over the floor in the
/// board's own frame (so it turns with a turning board), each cell open, near a wall, on a wall
/// or off the board, and the cheapest routes over it, which cross as few walls as they can.
class AutoPlayerMap {
public:
    enum class Cell : std::uint8_t { Open, NearWall, Wall, Off };

    /// Reads the floor (the widest still, solid box whose top is level with the board) and the
    /// walls (every other still, solid box) of `board`; cells closer than `clearance` world units
    /// to a wall are near it.
    AutoPlayerMap(const engine::Object& board, float clearance);

    /// The board this map was read from.
    [[nodiscard]] const engine::Object& Board() const { return *board_; }
    /// A world point in the board's frame, and back.
    [[nodiscard]] engine::Vec3 ToBoard(engine::Vec3 world) const;
    [[nodiscard]] engine::Vec3 ToWorld(engine::Vec3 onBoard) const;
    /// The cell under a world point (off the board outside the grid).
    [[nodiscard]] Cell At(engine::Vec3 world) const;
    /// The height of the highest wall above the board, world units.
    [[nodiscard]] float WallTop() const { return wallTop_; }
    /// The floor's corners nearest and farthest from the origin, in the board's frame.
    [[nodiscard]] engine::Vec3 FloorMin() const { return {minX_, 0, minZ_}; }
    [[nodiscard]] engine::Vec3 FloorMax() const {
        return {minX_ + static_cast<float>(width_) * kCellSize, 0,
                minZ_ + static_cast<float>(depth_) * kCellSize};
    }

    /// Starts working out the cheapest routes from a world point to every cell. The work is done
    /// as far as the questions below need it and kept: a spread from a point in the same cell
    /// as the last one goes on from where that one stopped (the board's turn does not matter,
    /// the map is in its frame).
    void Spread(engine::Vec3 fromWorld);
    /// The cost of the cheapest route from the last `Spread` to a world point (about its length
    /// in world units, walls counting far more); infinite when there is none.
    [[nodiscard]] float CostTo(engine::Vec3 world);
    /// Which of `worlds` is cheapest to reach from the last `Spread`: its index, the first of
    /// equals, or -1 when none can be reached. Works out no more of the map than that takes.
    [[nodiscard]] int Cheapest(std::span<const engine::Vec3> worlds);
    /// The cheapest route from the last `Spread` to a world point, as points in the board's
    /// frame, from the first step to the point itself; empty when there is none.
    [[nodiscard]] std::vector<engine::Vec3> RouteTo(engine::Vec3 world);

    /// The size of a cell, world units.
    static constexpr float kCellSize = 0.2f;

private:
    /// A box footprint in the board's frame: centre, unit axes and half lengths.
    struct Footprint {
        engine::Vec3 center, u, v;
        float halfU = 0, halfV = 0;
        [[nodiscard]] float DistanceTo(engine::Vec3 p) const;
    };

    void Read(float clearance);
    [[nodiscard]] int IndexOf(engine::Vec3 onBoard) const;
    [[nodiscard]] engine::Vec3 CenterOf(int index) const;
    [[nodiscard]] float StepCost(int index) const;
    /// Settles the cheapest open cell and returns it; -1 when none is left.
    int SettleNext();
    /// Settles cells until `index` is settled or nothing is left to settle.
    void SettleUpTo(int index);

    const engine::Object* board_;
    float minX_ = 0, minZ_ = 0;
    int width_ = 0, depth_ = 0;  // cells across and along the floor
    int stride_ = 0;             // cells in a row of the grid, with a border cell at each end
    float wallTop_ = 0;
    std::vector<Cell> cells_;
    // What a step into each cell costs, straight and diagonal, world units.
    std::vector<float> straightStep_, diagonalStep_;
    // The offsets of a cell's neighbours in `cells_`: four straight, then four diagonal.
    std::array<int, 8> neighbours_{};

    // The spread from `start_`: cells settled so far have their final cost and way back; the
    // open cells wait in a heap ordered by cost, then cell (stale entries are skipped when
    // taken), each entry a cost and a cell in one number (`Entry`).
    [[nodiscard]] static std::uint64_t Entry(float cost, int index);
    int start_ = -1;
    std::vector<float> cost_;
    std::vector<int> from_;
    std::vector<std::uint8_t> settled_;
    std::vector<std::uint64_t> open_;
    std::vector<int> touched_;          // the cells this spread has given a cost
    std::vector<int> askedCells_;       // the cells `Cheapest` looks at
    std::vector<std::uint8_t> wanted_;  // marks them while it settles
};

}  // namespace magbeads
