/*
 * Checks how a board prepares its compartments for a level, when it hides the count texts and how
 * it turns during play. The first two tests fill in the manager's settings and call InitBoard
 * themselves; the third uses StartPlay, which calls it, and then lets the scene run for a second.
 */
#include "board/BoardController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board/BoardTestContext.h"

namespace magbeads::test {
namespace {

using engine::Vec3;

// The context builds one compartment per colour, so this gives five, two more than the level in
// the first test uses.
BoardSceneOptions FiveCompartments() {
    BoardSceneOptions o;
    o.colours = {BallColor::Red, BallColor::Blue, BallColor::Green, BallColor::Yellow,
                 BallColor::Pink};
    return o;
}

TEST(BoardControllerTest, PreparesOneCompartmentPerColourAndPutsAwayTheRest) {
    BoardTestContext ctx(FiveCompartments());
    GameManager& gm = *ctx.gm;
    // None of these are colours the context was built with, so a teal compartment can only have
    // taken its colour from this list.
    gm.ballColorsInLevel = {BallColor::Teal, BallColor::Orange, BallColor::Purple};
    // The index counts places in the level's colour list: 1 is orange, and so the second
    // compartment.
    gm.ColorIndexesToExclude = {1};
    gm.hideTextForAds = false;
    gm.enableTransparentDividers = true;
    gm.transparentDividerMaterial = std::make_shared<engine::Material>();
    // The same mesh is in both lists, which lets the last check show that the see-through material
    // wins over the board colour passed below.
    ctx.board->transparentMeshes = {ctx.board->boardMeshes[0]};
    ctx.board->InitBoard(gm, {0.2f, 0.3f, 0.4f, 1});

    EXPECT_EQ(gm.ballDropPoints.size(), ctx.board->DropPoints.size());
    EXPECT_TRUE(ctx.Home(0).homeEnabled);
    EXPECT_EQ(ctx.Home(0).ballColor, BallColor::Teal);
    EXPECT_EQ(ctx.Home(0).TextCount->text, "0%");
    EXPECT_EQ(ctx.Home(0).TextCount->color,
              gm.ballColorSchemes[static_cast<int>(BallColor::Teal)].UIColor);
    EXPECT_EQ(ctx.Home(0).colorMeshes[0]->material.color,
              gm.ballColorSchemes[static_cast<int>(BallColor::Teal)].BallColorMaterial->color);
    EXPECT_FALSE(ctx.Home(1).homeEnabled) << "an excluded colour leaves its compartment blank";
    // An excluded compartment stays in the scene without its label, whereas a surplus one is
    // switched off as a whole.
    EXPECT_TRUE(ctx.Home(1).GetObject().ActiveSelf());
    EXPECT_FALSE(ctx.Home(1).TextCount->GetObject().ActiveSelf());
    EXPECT_TRUE(ctx.Home(2).homeEnabled);
    EXPECT_FALSE(ctx.Home(3).GetObject().ActiveSelf()) << "more compartments than colours";
    EXPECT_FALSE(ctx.Home(4).GetObject().ActiveSelf());
    EXPECT_EQ(ctx.board->boardColor, (engine::Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(ctx.board->boardMeshes[0]->material.color, gm.transparentDividerMaterial->color)
        << "transparent dividers take the see-through material";
}

TEST(BoardControllerTest, HidesTheCountTextsForAdsAtTheStartAndAtCompletion) {
    BoardTestContext ctx;
    ctx.gm->ballColorsInLevel = ctx.options.colours;
    ctx.gm->hideTextForAds = true;
    ctx.board->InitBoard(*ctx.gm, engine::Color::White());
    EXPECT_FALSE(ctx.Home(0).TextCount->GetObject().ActiveSelf());
    ctx.gm->hideTextForAds = false;
    // Preparing the board again must bring back texts that an earlier call hid.
    ctx.board->InitBoard(*ctx.gm, engine::Color::White());
    EXPECT_TRUE(ctx.Home(1).TextCount->GetObject().ActiveSelf());
    ctx.board->HideCountTexts();
    EXPECT_FALSE(ctx.Home(0).TextCount->GetObject().ActiveSelf());
    EXPECT_FALSE(ctx.Home(1).TextCount->GetObject().ActiveSelf());
}

TEST(BoardControllerTest, ARotatingBoardTurnsClockwiseAndKeepsItsLabelsReadable) {
    BoardTestContext ctx;
    ctx.board->rotating = true;
    ctx.board->rotationSpeed = 30;
    ctx.StartPlay();
    // Read before the first frame runs, so it is the position at angle zero.
    const Vec3 before = ctx.Home(0).GetTransform().Position();
    ctx.RunFor(1);
    const Vec3 turned = ctx.board->GetTransform().EulerAngles();
    EXPECT_NEAR(turned.y, 30, 0.1f);
    // Clockwise seen from above: what lay ahead (+z) swings to the right (+x).
    const float c = std::cos(30 * engine::kDegToRad), s = std::sin(30 * engine::kDegToRad);
    const Vec3 home = ctx.Home(0).GetTransform().Position();
    // At 30 degrees c is about 0.866 and s is 0.5, so a point at x 0, z 4 would move to about x 2,
    // z 3.46.
    EXPECT_NEAR(home.x, before.x * c + before.z * s, 0.02f);
    EXPECT_NEAR(home.z, -before.x * s + before.z * c, 0.02f);
    EXPECT_TRUE(ctx.Home(0).isRotating);
    const Vec3 label = ctx.Home(0).TextCount->GetTransform().EulerAngles();
    EXPECT_NEAR(label.x, 60, 0.01f);
    // The label is a descendant of the turning board, yet its world yaw stays at 0 and does not
    // follow the 30 degrees.
    EXPECT_NEAR(label.y, 0, 0.01f);
    EXPECT_NEAR(label.z, 0, 0.01f);
}

}  // namespace
}  // namespace magbeads::test
