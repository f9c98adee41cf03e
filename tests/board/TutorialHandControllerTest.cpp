/*
 * Samples PoseAt, which needs no controller object, at chosen moments of a 5 s loop and checks the
 * hand's place, alpha and scale.
 */
#include "board/TutorialHandController.h"

#include <gtest/gtest.h>

namespace magbeads {
namespace {

using Gesture = TutorialHandController::Gesture;

TEST(TutorialHandControllerTest, DragsFromTheTubeToTheBeadAndHomeThenTapsTheOtherColour) {
    const Gesture g{
        .tube = {100, 100}, .bead = {300, 500}, .home = {200, 900}, .button = {600, 80}};
    const float loop = 5;
    struct Moment {
        float t;
        engine::Vec2 at;
    };
    // The button is reached by 4.1 s and is still the place at 5 s, so the hand rests there for
    // its tap.
    const Moment moments[] = {
        {.t = 0, .at = g.tube},      {.t = 1.65f, .at = g.bead}, {.t = 3.1f, .at = g.home},
        {.t = 4.1f, .at = g.button}, {.t = 5, .at = g.button},
    };
    for (const Moment& m : moments) {
        const auto pose = TutorialHandController::PoseAt(g, m.t, loop);
        EXPECT_NEAR(pose.at.x, m.at.x, 0.5f) << "at " << m.t << " s";
        EXPECT_NEAR(pose.at.y, m.at.y, 0.5f) << "at " << m.t << " s";
    }
    EXPECT_EQ(TutorialHandController::PoseAt(g, 0, loop).alpha, 0) << "it fades in";
    EXPECT_EQ(TutorialHandController::PoseAt(g, loop, loop).alpha, 0) << "and out";
    // Pressed while it drags, lifted while it moves to the button.
    EXPECT_LT(TutorialHandController::PoseAt(g, 2.5f, loop).scale, 1);
    // 3.6 s lies between home at 3.1 s and the button at 4.1 s; 2.5 s lies between the bead and
    // home.
    EXPECT_GT(TutorialHandController::PoseAt(g, 3.6f, loop).scale, 1);
}

}  // namespace
}  // namespace magbeads
