/*
 * Writes small pictures with WritePng and reads one back with stb_image to prove the row order,
 * then checks that bad input is refused with a reason.
 */
#include "platform/render/RenderPng.h"

#include <gtest/gtest.h>

#include <cstdio>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace engine {
namespace {

TEST(RenderPng, ThePictureIsWrittenTopRowFirst) {
    // Two rows: the bottom one red, the top one blue, as a framebuffer holds them.
    std::vector<std::uint8_t> pixels = {255, 0, 0,   255, 255, 0, 0,   255,
                                        0,   0, 255, 255, 0,   0, 255, 255};
    const std::string path = testing::TempDir() + "render_png_test.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, 2, 2, pixels, &error)) << error;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the byte offsets below
    // can rely on RGBA.
    unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back[2], 255) << "the file's first row is the top one, blue";
    // A row is 2 * 4 = 8 bytes, so byte 8 is the red of the second row's first pixel.
    EXPECT_EQ(back[8], 255) << "and its last row the bottom one, red";
    stbi_image_free(back);
    std::remove(path.c_str());
}

TEST(RenderPng, AWrongSizeOrAnUnwritablePathIsRefused) {
    std::string error;
    // A 2 by 2 picture needs 2 * 2 * 4 = 16 bytes, and 12 are given.
    EXPECT_FALSE(WritePng("/tmp/never.png", 2, 2, std::vector<std::uint8_t>(12), &error));
    EXPECT_NE(error.find("does not match"), std::string::npos);
    EXPECT_FALSE(WritePng("/nonexistent/dir/shot.png", 1, 1, std::vector<std::uint8_t>(4), &error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

}  // namespace
}  // namespace engine
