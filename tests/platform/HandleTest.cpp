/*
 * Checks that a handle finds its object or component only while the scene that owns it lives, even
 * when another scene uses the same slot numbers. Scenes are created and ended in different orders,
 * and the handles are asked again afterwards.
 */
#include "platform/core/Handle.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Scene.h"

namespace engine {
namespace {

// The smallest component that can be attached, used to test handles to components.
struct Marker : ComponentOf<Marker> {
    static constexpr std::string_view kClassName = "Marker";
};

// Two scenes alive at once keep their own entities, change marks and attachment counts.
TEST(HandleTest, TwoScenesAliveAtOnceKeepTheirStateApart) {
    auto first = std::make_unique<Scene>();
    Scene second;
    Object* a = first->CreateObject("A");
    Object* b = second.CreateObject("B");
    // Both objects must share slot and generation, or the comparison of the handles below would
    // not show that the scene counts too.
    ASSERT_EQ(a->SlotIndex(), b->SlotIndex());
    ASSERT_EQ(a->SlotGeneration(), b->SlotGeneration());
    const Handle<Object> toA(a);
    const Handle<Object> toB(b);
    EXPECT_FALSE(toA == toB);
    EXPECT_EQ(toA.Get(), a);
    EXPECT_EQ(toB.Get(), b);

    // Taken before the first scene is changed, so that a scale or an attachment leaking across
    // would show as a difference.
    const uint64_t secondMark = second.Clock().Now();
    const uint64_t secondAttached = second.ComponentsAttached();
    a->GetTransform().SetLocalScale({2, 2, 2});
    const Handle<Marker> marker(a->AddComponent<Marker>());
    EXPECT_EQ(second.Clock().Now(), secondMark);
    EXPECT_LE(second.Clock().LastScaled(), secondMark);
    EXPECT_EQ(second.ComponentsAttached(), secondAttached);
    EXPECT_GT(first->ComponentsAttached(), 0u);

    // From here `a` dangles, so the first scene's entities are asked about through their handles
    // only.
    first.reset();
    EXPECT_FALSE(toA.IsValid());
    EXPECT_FALSE(marker.IsValid());
    EXPECT_EQ(toB.Get(), b);
}

// A scene that takes over the table of one that ended does not bring its handles back.
TEST(HandleTest, AHandleOutlivingItsSceneStaysEmptyInTheNextOne) {
    // Declared outside the block so that it outlives the scene it points into.
    Handle<Object> old;
    {
        Scene gone;
        old = gone.CreateObject("A");
        ASSERT_TRUE(old.IsValid());
    }
    Scene next;
    Object* fresh = next.CreateObject("A");
    EXPECT_FALSE(old.IsValid());
    EXPECT_TRUE(Handle<Object>(fresh).IsValid());
}

TEST(HandleTest, AComponentNotYetInASceneGivesAnEmptyHandle) {
    Marker loose;
    EXPECT_FALSE(Handle<Marker>(&loose).IsValid());
    Scene scene;
    const Handle<Marker> attached(scene.CreateObject("A")->AddComponent<Marker>());
    EXPECT_TRUE(attached.IsValid());
}

}  // namespace
}  // namespace engine
