/*
 * Drives QualityGovernor with steady frame costs and checks the quality level and render scale it
 * settles on. Built with no level, it picks one itself and may change it later; built with a
 * level, it moves only the scale. The governor remembers earlier frames, so the order of the Feed
 * calls within a test matters.
 */
#include <gtest/gtest.h>

#include "platform/render/QualityGovernor.h"

namespace engine {
namespace {

constexpr float kBudget = 1.0f / 60.0f;

// Frames of `cost` seconds each for `seconds` of frame time.
void Feed(QualityGovernor& g, float cost, float seconds) {
    // Time advances by the cost itself, so the last frame may overrun: 0.012 for 1.01 s gives 85
    // frames, or 1.02 s.
    for (float t = 0; t < seconds; t += cost)
        g.Observe(cost);
}

TEST(QualityGovernorTest, TheFirstSecondChoosesTheLevelFromWhatMediumCost) {
    struct Case {
        float cost;
        RenderQuality chosen;
    };
    // The budget is about 16.7 ms. A cost of 12 ms fits it yet stays at medium, so high asks for
    // more room to spare.
    const Case cases[] = {
        {.cost = 0.005f, .chosen = RenderQuality::High},
        {.cost = 0.012f, .chosen = RenderQuality::Medium},
        {.cost = 0.040f, .chosen = RenderQuality::Low},
    };
    for (const Case& c : cases) {
        QualityGovernor g(std::nullopt, kBudget);
        EXPECT_EQ(g.Level(), RenderQuality::Medium) << "the first second is drawn at medium";
        Feed(g, c.cost, 1.01f);
        EXPECT_EQ(g.Level(), c.chosen) << c.cost;
        EXPECT_FLOAT_EQ(g.Scale(), SettingsFor(c.chosen).maxScale);
    }
}

TEST(QualityGovernorTest, AFixedLevelStaysAndOnlyItsScaleFollowsTheCost) {
    QualityGovernor g(RenderQuality::Medium, kBudget);
    const QualitySettings medium = SettingsFor(RenderQuality::Medium);
    Feed(g, 0.040f, 5);
    EXPECT_EQ(g.Level(), RenderQuality::Medium);
    EXPECT_FLOAT_EQ(g.Scale(), medium.minScale) << "slow frames shrink the world to the floor";
    Feed(g, 0.004f, 5);
    EXPECT_FLOAT_EQ(g.Scale(), medium.maxScale) << "quick frames grow it back";
}

TEST(QualityGovernorTest, FramesHeldAtTheBudgetKeepTheScale) {
    QualityGovernor g(RenderQuality::Low, kBudget);
    Feed(g, 0.040f, 1);
    const float shrunk = g.Scale();
    ASSERT_LT(shrunk, SettingsFor(RenderQuality::Low).maxScale);
    // A display's refresh pins the frame time at the budget: that is no reason to move.
    Feed(g, kBudget, 5);
    EXPECT_FLOAT_EQ(g.Scale(), shrunk);
}

TEST(QualityGovernorTest, StepsDownWhenTheSmallestScaleMissesAndBackUpOnlyAfterAWhile) {
    QualityGovernor g(std::nullopt, kBudget);
    // Gets the opening choice out of the way at medium, so that the slow frames below test a later
    // step down and not the first pick.
    Feed(g, 0.012f, 1.01f);
    ASSERT_EQ(g.Level(), RenderQuality::Medium);
    Feed(g, 0.050f, 6);
    EXPECT_EQ(g.Level(), RenderQuality::Low) << "the game got heavier than medium can hold";
    Feed(g, 0.003f, 10);
    EXPECT_EQ(g.Level(), RenderQuality::Low) << "a level that did not hold waits before a retry";
    Feed(g, 0.003f, 30);
    // Forty quick seconds have passed by now. Which higher level is reached is left open.
    EXPECT_NE(g.Level(), RenderQuality::Low) << "then quick frames step it back up";
}

}  // namespace
}  // namespace engine
