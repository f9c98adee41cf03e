/*
 * Loads a board scene from a data file and checks that the references between its components point
 * at the right objects. Each test starts with the engine, game and board component types
 * registered and the file loaded into the runtime's scene. One test looks at the placed objects,
 * the other at a bead instantiated from its template.
 */
#include "board/BoardComponents.h"

#include <gtest/gtest.h>

#include <string>

#include "board/BallController.h"
#include "board/BeaconController.h"
#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "board/MagTubeController.h"
#include "board/SurfaceController.h"
#include "game/GameManager.h"
#include "platform/components/EngineComponents.h"
#include "platform/runtime/Runtime.h"
#include "scene/SceneLoader.h"

namespace magbeads::test {
namespace {

std::string FixturePath(const char* name) {
    return std::string(MAGBEADS_TEST_DATA) + "/board/" + name;
}

class BoardComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types have to be registered before the load, which creates components from
        // the file.
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        RegisterBoardComponents();
        SceneLoadResult result = SceneLoader().LoadFile(FixturePath("board.json"), scene);
        // Does not stop at the first problem, so a broken file lists them all, each with its place
        // in the document.
        for (const auto& p : result.problems)
            ADD_FAILURE() << p.pointer << ": " << p.message;
    }
    // Declared before `scene`, which is bound to this runtime's scene when the members are
    // initialised in order.
    engine::Runtime runtime{{}};
    engine::Scene& scene = runtime.GetScene();
};

TEST_F(BoardComponentsTest, ABoardSceneFileLoadsWithEveryReferenceInPlace) {
    auto* board = scene.FindPath("/Board")->GetComponent<BoardController>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->homeCompartments.size(), 2u);
    EXPECT_EQ(board->homeCompartments[0]->dropPoints.size(), 2u);
    EXPECT_EQ(board->homeCompartments[0]->TextCount.Get(),
              scene.FindPath("/Board/Home0/Label")->GetComponent<engine::WorldLabel>());
    EXPECT_EQ(board->DropPoints.size(), 2u);
    auto* tube = scene.FindPath("/MagTube")->GetComponent<MagTubeController>();
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(tube->magnetPoint.Get(), scene.FindPath("/MagTube/MagnetPoint"));
    EXPECT_EQ(tube->kinematicCutoffPoint.Get(), scene.FindPath("/MagTube/Cutoff"));
    EXPECT_FLOAT_EQ(tube->defaultDrag, 0.5f);
    EXPECT_NE(tube->OffMaterial, nullptr);
    EXPECT_NE(scene.FindPath("/Surface")->GetComponent<SurfaceController>(), nullptr);
    EXPECT_NE(scene.FindPath("/Beacon")->GetComponent<BeaconController>()->mesh.Get(), nullptr);
}

TEST_F(BoardComponentsTest, ABeadCopiedFromItsTemplateRefersToItsOwnColliderAndRenderer) {
    engine::Object* beadTemplate = scene.FindTemplate("Bead");
    ASSERT_NE(beadTemplate, nullptr);
    engine::Object* copy = scene.Instantiate(*beadTemplate);
    auto* ball = copy->GetComponent<BallController>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->ballColor, BallColor::Red);
    engine::Object* model = copy->Find("Model");
    // Compared with the copy's own child: a handle still pointing into the template would fail
    // here.
    EXPECT_EQ(ball->collider.Get(), model->GetComponent<engine::Collider>());
    EXPECT_EQ(ball->mesh.Get(), model->GetComponent<engine::MeshRenderer>());
    // The collider sits on the child object, so the lookup has to find the controller on its
    // parent.
    EXPECT_EQ(BallController::FromCollider(*ball->collider), ball);
}

}  // namespace
}  // namespace magbeads::test
