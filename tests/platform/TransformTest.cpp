#include <gtest/gtest.h>

#include "platform/core/Scene.h"

namespace engine {
namespace {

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
    child->GetTransform().SetPosition({1, 2, 3});
    child->GetTransform().SetEulerAngles({0, 30, 0});

    child->SetParent(parent);
    ExpectNear(child->GetTransform().Position(), {1, 2, 3});
    EXPECT_LT(Angle(child->GetTransform().Rotation(), Quat::Euler({0, 30, 0})), 0.01f);
    ExpectNear(child->GetTransform().LossyScale(), {1, 1, 1});

    // Moving the parent carries the child.
    parent->GetTransform().Translate({0, 0, 1});
    ExpectNear(child->GetTransform().Position(), {1, 2, 4});

    child->SetParent(nullptr);
    ExpectNear(child->GetTransform().Position(), {1, 2, 4});
    ExpectNear(child->GetTransform().LocalPosition(), {1, 2, 4});
}

TEST(TransformTest, WorldPointsMapBackAndForth) {
    Scene scene;
    Object* a = scene.CreateObject("A");
    a->GetTransform().SetLocalPosition({1, 1, 1});
    a->GetTransform().SetLocalEulerAngles({10, 50, 20});
    a->GetTransform().SetLocalScale({1, 2, 3});
    Vec3 p{0.3f, -2, 4};
    ExpectNear(a->GetTransform().InverseTransformPoint(a->GetTransform().TransformPoint(p)), p);
    ExpectNear(a->GetTransform().LocalToWorld().MultiplyPoint(p),
               a->GetTransform().TransformPoint(p));
}

}  // namespace
}  // namespace engine
