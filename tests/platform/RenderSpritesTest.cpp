/*
 * Checks the sprites that are drawn in code and looked up by name. Every listed name must give an
 * RGBA picture with premultiplied colour, and a second lookup must return the same object. Single
 * pixels are then probed to confirm the shapes, and unknown names must fail with a message.
 */
#include "platform/render/RenderSprites.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const std::uint8_t* Pixel(const SpriteImage& image, int x, int y) {
    // Rows are packed without padding, so pixel (x, y) starts at (y * width + x) * 4, and index 3
    // of the result is its alpha. Both coordinates must lie inside the image.
    return &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
}

TEST(RenderSprites, EverySpriteIsDrawnPremultipliedWithSomethingToSee) {
    RenderSprites sprites;
    for (const std::string& name : RenderSprites::Names()) {
        std::string error;
        const SpriteImage* image = sprites.Find(name, &error);
        ASSERT_NE(image, nullptr) << name << ": " << error;
        ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(image->width * image->height * 4));
        int covered = 0;
        for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
            // Premultiplied colour can't exceed its alpha; the red channel stands for the others
            // here.
            ASSERT_LE(image->rgba[i], image->rgba[i + 3]) << name;
            covered += image->rgba[i + 3] > 64;
        }
        // Pixels with alpha above 64 must cover more than a fiftieth of the picture, so an almost
        // empty sprite fails.
        EXPECT_GT(covered, image->width * image->height / 50) << name;
        EXPECT_EQ(sprites.Find(name), image) << "drawn once";
    }
}

TEST(RenderSprites, ShapesFillWhereTheyShould) {
    RenderSprites sprites;
    const SpriteImage* circle = sprites.Find("Circle");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(Pixel(*circle, circle->width / 2, circle->height / 2)[3], 255);
    EXPECT_EQ(Pixel(*circle, 1, 1)[3], 0);
    const SpriteImage* rounded = sprites.Find("RoundedRect");
    ASSERT_NE(rounded, nullptr);
    EXPECT_GT(rounded->border, 0);
    EXPECT_EQ(Pixel(*rounded, 1, rounded->height / 2)[3], 255) << "straight edges reach the side";
    EXPECT_EQ(Pixel(*rounded, 0, 0)[3], 0) << "corners are cut round";
    const SpriteImage* ring = sprites.Find("Ring");
    EXPECT_EQ(Pixel(*ring, ring->width / 2, ring->height / 2)[3], 0)
        << "a ring is open in the middle";
    const SpriteImage* lock = sprites.Find("Icon:lock");
    int x = lock->width / 2, y = static_cast<int>(static_cast<float>(lock->height) * 0.36f);
    EXPECT_EQ(Pixel(*lock, x, y)[3], 0) << "the keyhole is cut out";
}

TEST(RenderSprites, UnknownNamesAreRefusedWithAReason) {
    RenderSprites sprites;
    // The names cover an unknown shape, a prefix without an icon, an unknown icon and a prefix in
    // the wrong case.
    for (const char* name : {"Triangle", "Icon:", "Icon:unicorn", "icon:coin", ""}) {
        std::string error;
        EXPECT_EQ(sprites.Find(name, &error), nullptr) << name;
        EXPECT_NE(error.find("not one of the drawn sprites"), std::string::npos) << name;
    }
    EXPECT_NE(sprites.Find("Icon:coin"), nullptr);
}

}  // namespace
}  // namespace engine
