/*
 * Checks the list that gathers what a frame draws: mesh instances grouped by mesh name, labels and
 * canvas texts. The later tests cover when an instance counts as see-through and how the canvas
 * scale follows from the screen size, measured against a 1242 by 2688 reference.
 */
#include "platform/render/RenderList.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RenderList, InstancesOfOneMeshShareABatchAndClearingKeepsTheBatches) {
    RenderList list;
    MeshInstance red, blue;
    red.color = {1, 0, 0};
    blue.color = {0, 0, 1};
    list.AddMesh("Sphere", red);
    list.AddMesh("Cube", blue);
    list.AddMesh("Sphere", blue);
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].mesh, "Sphere");
    ASSERT_EQ(list.meshes[0].instances.size(), 2u);
    EXPECT_EQ(list.meshes[0].instances[1].color, blue.color);
    EXPECT_EQ(list.MeshInstanceCount(), 3u);

    list.labels.push_back({});
    list.canvas.push_back(CanvasText{});
    list.Clear();
    EXPECT_EQ(list.MeshInstanceCount(), 0u);
    // Clear empties the instances but leaves both batches in place, so adding a Cube below finds
    // its old batch and the count stays at 2.
    EXPECT_EQ(list.meshes.size(), 2u);
    EXPECT_TRUE(list.labels.empty());
    EXPECT_TRUE(list.canvas.empty());
    list.AddMesh("Cube", red);
    EXPECT_EQ(list.meshes.size(), 2u);
}

TEST(RenderList, SeeThroughMeansTranslucentOrFlaggedTransparent) {
    MeshInstance m;
    EXPECT_FALSE(m.SeeThrough());
    m.color.a = 0.5f;
    EXPECT_TRUE(m.SeeThrough());
    m.color.a = 1;
    m.transparent = true;
    EXPECT_TRUE(m.SeeThrough());
}

TEST(RenderList, TheCanvasFitsTheScreenUnlessTheSceneSetsItsScale) {
    RenderList list;
    EXPECT_FLOAT_EQ(list.CanvasScaleFor({1242, 2688}), 1.0f);
    EXPECT_FLOAT_EQ(list.CanvasScaleFor({621, 1344}), 0.5f);
    // A wider screen is limited by its height, a taller one by its width.
    EXPECT_FLOAT_EQ(list.CanvasScaleFor({2484, 2688}), 1.0f);
    // The width gives 1242 / 1242 = 1 and the height 5000 / 2688, about 1.86; the smaller one
    // wins.
    EXPECT_FLOAT_EQ(list.CanvasScaleFor({1242, 5000}), 1.0f);
    list.canvasScale = 0.75f;
    EXPECT_FLOAT_EQ(list.CanvasScaleFor({100, 100}), 0.75f);
}

TEST(RenderList, MatchingBlendsTheWidthAndHeightScales) {
    Vec2 screen{1080, 1920};
    EXPECT_NEAR(CanvasScaleMatching(screen, 0), 1080.0f / 1242.0f, 1e-5f);
    EXPECT_NEAR(CanvasScaleMatching(screen, 1), 1920.0f / 2688.0f, 1e-5f);
    float blend = CanvasScaleMatching(screen, 0.5f);
    // The halfway blend is the geometric mean: the square root of 0.8696 * 0.7143 is about 0.788,
    // where a plain average would give 0.792.
    EXPECT_NEAR(blend, std::sqrt((1080.0f / 1242.0f) * (1920.0f / 2688.0f)), 1e-5f);
}

}  // namespace
}  // namespace engine
