/*
 * Checks how the GameManager looks to the scene loader and the type registry: where a fault in a
 * scene file is reported, and which fields, defaults and methods are registered. Component classes
 * have to be registered before either is used, so both tests begin with that.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/BoardComponents.h"
#include "game/GameManager.h"
#include "platform/components/EngineComponents.h"
#include "scene/SceneLoader.h"

namespace magbeads {
namespace {

TEST(GameManagerFields, TheSceneLoaderRunsTheChecksAndPointsAtTheLevelsField) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    RegisterBoardComponents();
    SceneLoader loader;
    auto problems = loader.CheckFile(std::string(MAGBEADS_TEST_DATA) +
                                     "/game/level_board_index_out_of_range.json");
    bool found = false;
    for (const SceneProblem& p : problems) {
        // The pointer leads to the level's own field in the first template, so the designer is
        // sent to the line to change and not to the GameManager that ran the check.
        if (p.pointer == "/templates/0/components/0/boardIndex")
            found = p.message.find("board 3 of 1 boards does not exist") != std::string::npos;
    }
    EXPECT_TRUE(found) << FormatProblems("scene", problems);
}

TEST(GameManagerFields, DescribesTheSceneSetFieldsWithTheirConstructionDefaults) {
    RegisterGameComponents();
    const engine::ClassInfo* info = engine::TypeRegistry::Instance().Find("GameManager");
    ASSERT_NE(info, nullptr);
    // An unknown field gives a null value, which equals none of the expected defaults and so fails
    // the comparison.
    auto defaultOf = [&](const char* field) {
        const engine::FieldInfo* f = info->Find(field);
        return f ? f->defaultValue : engine::Json();
    };
    EXPECT_EQ(defaultOf("numBalls"), 100);
    EXPECT_EQ(defaultOf("StartingRandomPurchaseAmount"), 300);
    EXPECT_EQ(defaultOf("defaultGravity"), -100.0);
    EXPECT_EQ(defaultOf("enableHaptic"), true);
    EXPECT_EQ(defaultOf("returnRVsAvailableForTesting"), true);
    EXPECT_EQ(info->Find("audioActive"), nullptr) << "private fields are not scene-set";
    EXPECT_EQ(info->Find("rewardedVideoType"), nullptr);
    EXPECT_NE(info->FindMethod("OnButton1Tapped"), nullptr);
    EXPECT_NE(info->FindMethod("OnSkinDevAccessTouchStart"), nullptr);
}

}  // namespace
}  // namespace magbeads
