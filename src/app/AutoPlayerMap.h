#pragma once

#include <cstdint>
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

    /// Works out the cheapest route from a world point to every cell.
    void Spread(engine::Vec3 fromWorld);
    /// The cost of the cheapest route from the last `Spread` to a world point (about its length
    /// in world units, walls counting far more); infinite when there is none.
    [[nodiscard]] float CostTo(engine::Vec3 world) const;
    /// The cheapest route from the last `Spread` to a world point, as points in the board's
    /// frame, from the first step to the point itself; empty when there is none.
    [[nodiscard]] std::vector<engine::Vec3> RouteTo(engine::Vec3 world) const;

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

    const engine::Object* board_;
    float minX_ = 0, minZ_ = 0;
    int width_ = 0, depth_ = 0;
    float wallTop_ = 0;
    std::vector<Cell> cells_;
    std::vector<float> cost_;
    std::vector<int> from_;
};

}  // namespace magbeads
