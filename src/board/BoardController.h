#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

class GameManager;
class HomeCompartmentController;

/// The tray the beads lie on: its compartments, drop points and coloured meshes.
/// (Declarations the game flow needs.)
class BoardController : public engine::DescribedComponent<BoardController> {
public:
    static constexpr std::string_view kClassName = "BoardController";

    /// The board's compartments, in order; compartment i serves entry i of the level.
    std::vector<engine::Handle<HomeCompartmentController>> homeCompartments;
    /// Points over the board to which escaped beads are carried.
    std::vector<engine::Handle<engine::Object>> DropPoints;
    /// Its x and z are where the tube starts each level.
    engine::Handle<engine::Object> magTubeStartPosition;
    /// The board turns continuously about its up axis.
    bool rotating = false;
    /// Turning speed, degrees per second.
    float rotationSpeed = 10;

    /// Prepares the compartments for the level in `gm` and paints the board `boardColor`.
    void InitBoard(GameManager& gm, engine::Color boardColor);
};

}  // namespace magbeads
