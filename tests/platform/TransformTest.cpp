/*
 * Checks where transforms in a scene's parent tree end up, and when they report a change. The
 * scene tests drive transforms through their setters and compare the outcome, while the two Euler
 * tests need only a rotation. The table tests run their rows in order on one object, so a row
 * starts from the state the row before it left. Change marks are readings of the scene's clock,
 * taken before a change and compared after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Scene.h"

namespace engine {
namespace {

// The tolerance is absolute and applies to each component on its own. A miss is recorded without
// ending the test, so the components after it are still compared.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0},    {30, 0, 0},   {0, 45, 0},     {0, 0, 60},
                          {10, 20, 30}, {80, 170, 5}, {300, 10, 200}, {45, 270, 90}};
    for (Vec3 e : cases) {
        Quat q = Quat::Euler(e);
        // Rotations are compared rather than angle triples, because several triples name one turn:
        // {300, 0, 0} and {-60, 0, 0} are the same, so EulerAngles may return other numbers than
        // went in.
        Quat back = Quat::Euler(q.EulerAngles());
        EXPECT_LT(Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(TransformTest, PositiveTurnAboutYIsClockwiseSeenFromAbove) {
    // Left-handed, y up: +z is up the screen, +x right. Turning +z by 90 degrees about y gives +x.
    ExpectNear(Quat::Euler({0, 90, 0}) * Vec3{0, 0, 1}, {1, 0, 0});
}

TEST(TransformTest, SetParentKeepsTheWorldPlacement) {
    Scene scene;
    Object* parent = scene.CreateObject("P");
    parent->GetTransform().SetLocalPosition({5, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    Object* child = scene.CreateObject("C");
    // The child has no parent yet, so its world and local values are still the same.
    child->GetTransform().SetPosition({1, 2, 3});
    child->GetTransform().SetEulerAngles({0, 30, 0});

    // The local values have to change for the child to stay put. Its offset from the parent, (-4,
    // 2, 3), turned back by 90 degrees is (-3, 2, -4), and halved for the parent's scale it gives
    // the local position (-1.5, 1, -2). The local scale becomes 0.5.
    child->SetParent(parent);
    ExpectNear(child->GetTransform().Position(), {1, 2, 3});
    EXPECT_LT(Angle(child->GetTransform().Rotation(), Quat::Euler({0, 30, 0})), 0.01f);
    ExpectNear(child->GetTransform().LossyScale(), {1, 1, 1});

    // Moving the parent carries the child.
    parent->GetTransform().Translate({0, 0, 1});
    // The parent is turned by 90 degrees, so a step along its own z would have moved the child
    // along +x. A world z of 4 shows that Translate does not use the object's own axes unless told
    // to.
    ExpectNear(child->GetTransform().Position(), {1, 2, 4});

    child->SetParent(nullptr);
    ExpectNear(child->GetTransform().Position(), {1, 2, 4});
    // Without a parent the local position has to equal the world position again, so the (-1.5, 1,
    // -2) kept under the parent must not survive.
    ExpectNear(child->GetTransform().LocalPosition(), {1, 2, 4});
}

TEST(TransformTest, WorldPointsMapBackAndForth) {
    Scene scene;
    Object* a = scene.CreateObject("A");
    a->GetTransform().SetLocalPosition({1, 1, 1});
    a->GetTransform().SetLocalEulerAngles({10, 50, 20});
    a->GetTransform().SetLocalScale({1, 2, 3});
    Vec3 p{0.3f, -2, 4};
    // The three scale factors differ, so the inverse comes out right only if it undoes the move,
    // the turn and the scale in that order. Equal factors would hide a swap of the last two.
    ExpectNear(a->GetTransform().InverseTransformPoint(a->GetTransform().TransformPoint(p)), p);
    ExpectNear(a->GetTransform().LocalToWorld().MultiplyPoint(p),
               a->GetTransform().TransformPoint(p));
}

TEST(TransformTest, ChangeMarksFollowEveryChangeAndNoSetterThatKeepsTheValue) {
    Scene scene;
    Object* parent = scene.CreateObject("P");
    Object* child = scene.CreateObject("C", parent);
    Object* other = scene.CreateObject("O");
    parent->GetTransform().SetLocalPosition({1, 2, 3});
    parent->GetTransform().SetLocalEulerAngles({0, 40, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    child->GetTransform().SetLocalPosition({1, 0, 0});
    child->GetTransform().SetLocalEulerAngles({10, 0, 0});
    child->GetTransform().SetLocalScale({3, 3, 3});
    Transform& t = child->GetTransform();
    // `moves` is the expected answer of ChangedSince, `scales` whether the scaling mark advances.
    // Each row that scales also moves, but not the other way round.
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool moves, scales;
    };
    const Case cases[] = {
        {.change = "same local position",
         .apply = [&] { t.SetLocalPosition(t.LocalPosition()); },
         .moves = false,
         .scales = false},
        {.change = "same local rotation",
         .apply = [&] { t.SetLocalRotation(t.LocalRotation()); },
         .moves = false,
         .scales = false},
        {.change = "same local scale",
         .apply = [&] { t.SetLocalScale(t.LocalScale()); },
         .moves = false,
         .scales = false},
        {.change = "same Euler angles",
         .apply =
             [&] {
                 // These are the angles set before the table, so this row holds only while no row
                 // above it turns the child.
                 t.SetLocalEulerAngles({10, 0, 0});
             },
         .moves = false,
         .scales = false},
        {.change = "same parent",
         .apply = [&] { child->SetParent(parent); },
         .moves = false,
         .scales = false},
        {.change = "new local position",
         .apply =
             [&] {
                 t.SetLocalPosition({1, 0, 0.5f});
             },
         .moves = true,
         .scales = false},
        {.change = "new world position",
         .apply =
             [&] {
                 // The world origin is not the local one here, since the parent sits at (1, 2, 3),
                 // so the local position does change.
                 t.SetPosition({0, 0, 0});
             },
         .moves = true,
         .scales = false},
        {.change = "a move",
         .apply =
             [&] {
                 t.Translate({0, 1, 0});
             },
         .moves = true,
         .scales = false},
        {.change = "new world rotation",
         .apply =
             [&] {
                 t.SetRotation(Quat::Euler({0, 0, 30}));
             },
         .moves = true,
         .scales = false},
        {.change = "a turn",
         .apply =
             [&] {
                 t.Rotate({0, 15, 0}, true);
             },
         .moves = true,
         .scales = false},
        {.change = "new local scale",
         .apply =
             [&] {
                 t.SetLocalScale({1, 1, 1});
             },
         .moves = true,
         .scales = true},
        {.change = "new parent",
         .apply = [&] { child->SetParent(other); },
         .moves = true,
         .scales = true},
        {.change = "back under the first parent",
         .apply = [&] { child->SetParent(parent, false); },
         .moves = true,
         .scales = true},
    };
    for (const Case& c : cases) {
        // Both readings are taken afresh for each row, so a change made by an earlier row is not
        // counted again.
        const uint64_t before = scene.Clock().Now();
        const uint64_t scaled = t.ScaledAt();
        c.apply();
        EXPECT_EQ(t.ChangedSince(before), c.moves) << c.change;
        EXPECT_EQ(t.ScaledAt() > scaled, c.scales) << c.change;
        EXPECT_EQ(scene.Clock().LastScaled() > before, c.scales) << c.change;
        // The child is the only object scaled in the table, so the scene-wide mark must be the
        // child's own. Rows that do not scale are held to the check above instead.
        if (c.scales) {
            EXPECT_EQ(scene.Clock().LastScaled(), t.ScaledAt()) << c.change;
        }
    }
    // A change above reaches the child's ChangedSince, but not its own marks.
    Object* grand = scene.CreateObject("G");
    // Linking has to come before the clock is read, or the new parent itself would count as the
    // change being looked for.
    parent->SetParent(grand);
    const uint64_t before = scene.Clock().Now();
    // Without this starting point the expectation after the scaling could pass on an old change.
    ASSERT_FALSE(t.ChangedSince(before));
    grand->GetTransform().SetLocalScale({4, 4, 4});
    EXPECT_TRUE(t.ChangedSince(before));
    // The child's own mark stays old although ChangedSince answers true, so that answer has to
    // take in the ancestors, here two levels up. Code that reads ChangedAt alone misses such a
    // change.
    EXPECT_LE(t.ChangedAt(), before);
    EXPECT_GT(grand->GetTransform().ScaledAt(), before);
    const uint64_t later = scene.Clock().Now();
    ASSERT_FALSE(t.ChangedSince(later));
    ASSERT_FALSE(other->GetTransform().ChangedSince(later));
    grand->GetTransform().Translate({1, 0, 0});
    EXPECT_TRUE(t.ChangedSince(later));
    EXPECT_FALSE(other->GetTransform().ChangedSince(later)) << "not under the moved parent";
}

TEST(TransformTest, APlainTransformSitsAtItsParentsOriginUnturnedAndUnscaled) {
    Scene scene;
    Transform& t = scene.CreateObject("A")->GetTransform();
    EXPECT_TRUE(t.IsPlain()) << "as made";
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool plain;
    };
    const Case cases[] = {
        {"moved",
         [&] {
             t.SetLocalPosition({0, 0.5f, 0});
         },
         false},
        {"moved back", [&] { t.SetLocalPosition({}); }, true},
        {"to minus zero",
         [&] {
             // Minus zero compares equal to zero but differs in its bits, so IsPlain must compare
             // values, not bytes.
             t.SetLocalPosition({-0.0f, 0, 0});
         },
         true},
        {"turned",
         [&] {
             t.SetLocalEulerAngles({0, 90, 0});
         },
         false},
        {"turned back", [&] { t.SetLocalRotation(Quat{}); }, true},
        {"scaled",
         [&] {
             t.SetLocalScale({2, 2, 2});
         },
         false},
        {"scaled back", [&] { t.SetLocalScale(Vec3::One()); }, true},
    };
    for (const Case& c : cases) {
        c.apply();
        EXPECT_EQ(t.IsPlain(), c.plain) << c.change;
    }
}

}  // namespace
}  // namespace engine
