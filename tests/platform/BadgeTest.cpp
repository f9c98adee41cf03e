/*
 * Builds a render list from a scene with a camera and a turned, scaled object carrying a badge,
 * then checks the world sprite that comes out. The expected directions and offsets are worked out
 * from the camera's rotation, so a trace of the object's own turn in the result would fail the
 * test.
 */
#include "platform/components/Badge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/components/MeshRenderer.h"
#include "platform/core/Scene.h"
#include "platform/runtime/BuildRenderList.h"

namespace engine {
namespace {

// Matrices are stored column by column: columns 0 to 2 hold the axes and column 3 the position.
Vec3 Column(const Mat4& m, int c) {
    return {m.m[c * 4 + 0], m.m[c * 4 + 1], m.m[c * 4 + 2]};
}

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Badge, FacesTheCameraFromAboveItsObjectWhateverTheObjectsTurn) {
    Scene scene;
    Object* cam = scene.CreateObject("Camera");
    cam->GetTransform().SetPosition({0, 10, -10});
    cam->GetTransform().SetRotation(Quat::Euler({45, 0, 0}));
    cam->AddComponent<Camera>();

    Object* bead = scene.CreateObject("Bead");
    bead->GetTransform().SetPosition({1, 0.5f, 2});
    bead->GetTransform().SetRotation(Quat::Euler({30, 70, -20}));
    bead->GetTransform().SetLocalScale({2, 2, 2});
    auto* badge = bead->AddComponent<Badge>();
    auto sprite = std::make_shared<Sprite>();
    sprite->generator = "Icon:symbolStar";
    badge->sprite = sprite;
    badge->size = 0.15f;
    badge->lift = 0.1f;
    badge->shift = {0.3f, 0};

    RenderList list;
    BuildRenderList(scene, list);
    ASSERT_EQ(list.sprites.size(), 1u);
    const WorldSprite& s = list.sprites[0];
    EXPECT_EQ(s.sprite, "Icon:symbolStar");
    // The size of 0.15 is doubled by the bead's scale of 2. The shift of 0.3 and the lift of 0.1
    // likewise become 0.6 and 0.2 below.
    EXPECT_FLOAT_EQ(s.size.x, 0.3f);

    const Quat view = cam->GetTransform().Rotation();
    // The sprite's face (its local up) points back at the camera, its local z up the screen.
    ExpectNear(Column(s.model, 1).Normalized(), view * Vec3{0, 0, -1});
    ExpectNear(Column(s.model, 2).Normalized(), view * Vec3{0, 1, 0});
    // Lifted towards the camera and shifted to the screen's right, both scaled with the bead.
    ExpectNear(Column(s.model, 3), Vec3{1, 0.5f, 2} + view * Vec3{0.6f, 0, -0.2f});

    badge->SetEnabled(false);
    // Fills the same list again, so the check also needs the earlier sprite to be dropped.
    BuildRenderList(scene, list);
    EXPECT_TRUE(list.sprites.empty());
}

}  // namespace
}  // namespace engine
