#pragma once

#include <string_view>
#include <vector>

#include "platform/components/MeshRenderer.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

class GameManager;
class HomeCompartmentController;

/// The tray the beads lie on: its compartments, drop points and coloured meshes. Some boards
/// turn slowly about their up axis, carrying everything parented under them.
class BoardController : public engine::DescribedComponent<BoardController> {
public:
    static constexpr std::string_view kClassName = "BoardController";
    /// The board's scene data.
    static void Describe(engine::FieldList<BoardController>& f);

    /// The board's compartments, in order; compartment i serves entry i of the level.
    std::vector<engine::Handle<HomeCompartmentController>> homeCompartments;
    /// Points over the board to which escaped beads are carried.
    std::vector<engine::Handle<engine::Object>> DropPoints;
    /// Renderers painted with the level's board colour.
    std::vector<engine::Handle<engine::MeshRenderer>> boardMeshes;
    /// The colour last given by `InitBoard`.
    engine::Color boardColor = engine::Color::White();
    /// Its x and z are where the tube starts each level.
    engine::Handle<engine::Object> magTubeStartPosition;
    /// The board turns continuously about its up axis.
    bool rotating = false;
    /// Turning speed, degrees per second (clockwise seen from above).
    float rotationSpeed = 10;
    /// Dividers that take the see-through material when transparent dividers are on.
    std::vector<engine::Handle<engine::MeshRenderer>> transparentMeshes;
    /// The game, set by `InitBoard`.
    engine::Handle<GameManager> gameManager;

    /// Prepares the compartments for the level in `gm` and paints the board `color`.
    void InitBoard(GameManager& gm, engine::Color color);
    /// Hides the count text of every compartment.
    void HideCountTexts();

    /// Turns the board while `rotating` is set.
    void Update() override;
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

}  // namespace magbeads
