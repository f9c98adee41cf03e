/*
 * Checks the contrast ratio at both ends of its range, then the choice of black or white text,
 * which has to give the higher ratio on a given background.
 */
#include "platform/core/ColorContrast.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ColorContrastTest, RatiosRunFromOneToTwentyOne) {
    // White against black gives (1 + 0.05) / (0 + 0.05) = 21, and swapping the colours must not
    // change it.
    EXPECT_NEAR(ContrastRatio(Color::Black(), Color::White()), 21, 0.01f);
    EXPECT_NEAR(ContrastRatio(Color::White(), Color::Black()), 21, 0.01f);
    EXPECT_NEAR(ContrastRatio({0.3f, 0.6f, 0.2f}, {0.3f, 0.6f, 0.2f}), 1, 1e-5f);
}

TEST(ColorContrastTest, TextIsDarkOnLightColoursAndLightOnDarkOnes) {
    struct Case {
        Color background;
        Color text;
    };
    // The red is the close call: its relative luminance is about 0.21, which gives black text
    // roughly 5.3 and white text 4.0.
    const Case cases[] = {
        {.background = {1.0f, 0.82f, 0.12f}, .text = Color::Black()},   // yellow
        {.background = {0.96f, 0.96f, 0.96f}, .text = Color::Black()},  // white
        {.background = {0.19f, 0.19f, 0.23f}, .text = Color::White()},  // black
        {.background = {0.1f, 0.2f, 0.6f}, .text = Color::White()},     // navy
        {.background = {0.93f, 0.23f, 0.23f}, .text = Color::Black()},  // red, lighter than grey
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadableTextOn(c.background), c.text)
            << c.background.r << " " << c.background.g << " " << c.background.b;
        // The better of the two always reaches the square root of 21.
        EXPECT_GE(ContrastRatio(c.background, ReadableTextOn(c.background)), 4.58f);
    }
}

}  // namespace
}  // namespace engine
