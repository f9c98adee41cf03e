/*
 * Runs a simulated board for each test and checks how a compartment counts, labels and marks the
 * beads inside it. The fixture starts play; a test then places beads by position, lets simulated
 * time pass so that they fall and are noticed, and reads the controller's count and label next to
 * the flags on the beads themselves. Haptics and sounds come from logs that keep growing, so
 * checks on them compare totals.
 */
#include "board/HomeCompartmentController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/BoardTestContext.h"

namespace magbeads::test {
namespace {

using engine::Vec3;

// Beads dropped into compartment 0 (red) and lifted out again by hand.
class HomeCompartmentControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx.StartPlay();
        // Taken after StartPlay, so that impacts logged while play starts are not mistaken for a
        // bead coming home.
        hapticsBefore = HapticsPlayed("LightImpact");
    }

    BallController* DropInto(size_t home, BallColor color) {
        return ctx.AddBead(color, ctx.HomeCentre(home) + Vec3{0, 0.5f, 0});
    }
    // Lifts a bead high over the open floor, out of every compartment.
    void LiftOut(BallController& bead) {
        bead.GetTransform().SetPosition({0, 0.5f, 0});
        // Speed gained before the move would otherwise carry the bead on from its new place.
        bead.Body()->SetVelocity({});
    }
    // Light impacts since the set-up (which marks the first colour button with one).
    int LightImpactsSinceSetUp() { return HapticsPlayed("LightImpact") - hapticsBefore; }
    // Counts over the whole log. An entry without a preset reads as an empty string and so matches
    // no named preset.
    int HapticsPlayed(const std::string& preset) {
        int n = 0;
        for (const auto& e : ctx.Logged("Haptic"))
            n += e.value("preset", "") == preset ? 1 : 0;
        return n;
    }

    // gtest builds a new fixture object for each test, so beads, counts and logs do not leak from
    // one test to the next.
    BoardTestContext ctx;
    int hapticsBefore = 0;
};

TEST_F(HomeCompartmentControllerTest, CountsItsKindComingAndGoingAndFlashesWhatComesHome) {
    HomeCompartmentController& red = ctx.Home(0);
    BallController* first = DropInto(0, BallColor::Red);
    DropInto(1, BallColor::Red);  // the other red bead stays in the blue compartment
    // Long enough for the bead to fall in and be counted, yet short enough to catch its flash: the
    // colour must still differ here and be normal again half a second later.
    ctx.RunFor(0.4f);
    EXPECT_EQ(red.ballsHomeCount, 1);
    EXPECT_TRUE(first->isHome);
    // Two red beads exist and one is in its own compartment: 1 / 2 = 50%. The one in the blue
    // compartment adds to the total only.
    EXPECT_EQ(red.TextCount->text, "50%");
    EXPECT_EQ(ctx.gm->totalBallsHome, 1);
    EXPECT_EQ(LightImpactsSinceSetUp(), 1);
    const engine::Color normal =
        ctx.gm->ballColorSchemes[static_cast<int>(BallColor::Red)].BallColorMaterial->color;
    EXPECT_NE(first->mesh->material.color, normal) << "still flashing";
    ctx.RunFor(0.5f);
    EXPECT_EQ(first->mesh->material.color, normal) << "faded back";

    LiftOut(*first);
    ctx.Frames(2);
    EXPECT_EQ(red.ballsHomeCount, 0);
    EXPECT_FALSE(first->isHome);
    EXPECT_FALSE(first->isInAHomeCompartment);
    EXPECT_EQ(red.TextCount->text, "0%");
}

TEST_F(HomeCompartmentControllerTest, ReachingFullPopsTheLabelAndPlaysItsChordOnce) {
    HomeCompartmentController& red = ctx.Home(0);
    // Counts afresh on each call, so a later result that is still 1 proves that no second chord
    // was played.
    auto fullChords = [&] {
        return std::count_if(ctx.Plays().begin(), ctx.Plays().end(),
                             [](const auto& p) { return p.clip == "compartment_full"; });
    };
    const float size = red.TextCount->size;
    DropInto(0, BallColor::Red);
    // Brings the red total to two. Without it the first bead would be 1 of 1, and the compartment
    // would be full at once.
    BallController* last = ctx.AddBead(BallColor::Red, {0, 0.3f, 0});  // on the open floor
    ctx.RunFor(0.4f);
    EXPECT_EQ(fullChords(), 0) << "half full";
    EXPECT_EQ(red.TextCount->size, size);

    last->GetTransform().SetPosition(ctx.HomeCentre(0) + Vec3{0, 0.5f, 0});
    // Stops as soon as the second bead is counted, so the loop below watches the label from the
    // start of its pop.
    ASSERT_TRUE(ctx.RunUntil([&] { return red.ballsHomeCount == 2; }, 1));
    EXPECT_EQ(fullChords(), 1);
    float largest = 0;
    // Samples first and runs a frame after each sample. Keeping the largest of 15 sizes avoids
    // tying the test to the exact frame of the peak.
    for (int frame = 0; frame < 15; ++frame, ctx.Frames(1))
        largest = std::max(largest, red.TextCount->size);
    EXPECT_GT(largest, size * 1.4f) << "popped";
    ctx.RunFor(1);
    EXPECT_FLOAT_EQ(red.TextCount->size, size) << "settled";
    EXPECT_EQ(fullChords(), 1) << "once while it stays full";

    LiftOut(*last);
    ctx.Frames(2);
    EXPECT_EQ(fullChords(), 1) << "emptying plays nothing";
}

// The two flags answer different questions: isHome needs the right kind of bead,
// isInAHomeCompartment only that the bead lies in some home.
TEST_F(HomeCompartmentControllerTest, ABeadOfAnotherKindIsNotCountedButIsMarkedInsideAHome) {
    BallController* blue = DropInto(0, BallColor::Blue);
    ctx.RunFor(0.4f);
    EXPECT_EQ(ctx.Home(0).ballsHomeCount, 0);
    EXPECT_FALSE(blue->isHome);
    EXPECT_TRUE(blue->isInAHomeCompartment);
    EXPECT_EQ(LightImpactsSinceSetUp(), 0);
}

TEST_F(HomeCompartmentControllerTest, ABeadDestroyedInsideLeavesTheCount) {
    BallController* a = DropInto(0, BallColor::Red);
    DropInto(0, BallColor::Red);
    ctx.RunFor(0.5f);
    ASSERT_EQ(ctx.Home(0).ballsHomeCount, 2);
    // The bead vanishes without ever moving out, so the count has to fall from 2 to 1 through its
    // destruction alone.
    ctx.scene.Destroy(&a->GetObject());
    ctx.Frames(1);
    EXPECT_EQ(ctx.Home(0).ballsHomeCount, 1);
    EXPECT_EQ(ctx.gm->totalBallsHome, 1);
}

TEST_F(HomeCompartmentControllerTest, ABeadAcrossADividerStaysInsideAHomeUntilItLeavesBoth) {
    // Held in place across the divider between compartments 0 and 1, reaching into both.
    const Vec3 divider{ctx.HomeCentre(0).x + ctx.HomeSize(0).x / 2 + layout::kWallThickness / 2,
                       0.5f, ctx.HomeCentre(0).z};
    BallController* bead = ctx.AddBead(BallColor::Blue, divider);
    bead->Body()->SetKinematic(true);
    ctx.RunFor(0.6f);  // past its creation window: the surface could return it
    ASSERT_TRUE(bead->isInAHomeCompartment);
    ASSERT_TRUE(bead->isHome) << "counted by the blue compartment";

    bead->GetTransform().SetPosition(divider + Vec3{0.3f, 0, 0});  // out of compartment 0 only
    ctx.Frames(2);
    EXPECT_TRUE(bead->isInAHomeCompartment);
    EXPECT_TRUE(bead->isHome);
    // The return is requested directly, so the flag staying false shows that the request was
    // refused, not that nobody asked.
    bead->ReturnBallToBoard(0);
    EXPECT_FALSE(bead->ballIsReturningToBoard) << "a bead inside a home is not carried off";

    bead->GetTransform().SetPosition({0, 0.5f, 0});
    ctx.Frames(2);
    EXPECT_FALSE(bead->isInAHomeCompartment);
    EXPECT_FALSE(bead->isHome);
}

TEST_F(HomeCompartmentControllerTest, ATornDownLevelsBeadsLeaveNoTraceInTheCount) {
    DropInto(0, BallColor::Red);
    DropInto(0, BallColor::Red);
    ctx.RunFor(0.5f);
    ASSERT_EQ(ctx.Home(0).ballsHomeCount, 2);
    // What the game's tear-down does: destroy the beads, empty the lists, reset the counts.
    for (const auto& ball : ctx.gm->balls)
        ctx.scene.Destroy(&ball->GetObject());
    // Cleared only after the loop, which still needs the list to reach each bead.
    ctx.gm->balls.clear();
    ctx.gm->ballColorLists.clear();
    // Zeroed before the next frame runs. If the two destroyed beads were still subtracted in that
    // frame, the count would end at -2.
    ctx.Home(0).Reset();
    ctx.Frames(1);
    EXPECT_EQ(ctx.Home(0).ballsHomeCount, 0);
}

TEST_F(HomeCompartmentControllerTest, ADisabledCompartmentCountsNothingAndMarksNothing) {
    ctx.Home(0).DisableHomeCompartment();
    EXPECT_FALSE(ctx.Home(0).TextCount->GetObject().ActiveSelf());
    EXPECT_FALSE(ctx.Home(0).colorMeshes[0]->GetObject().ActiveSelf());
    // Right kind, right place: only the disabling can explain why this bead is neither counted nor
    // marked.
    BallController* red = DropInto(0, BallColor::Red);
    ctx.RunFor(0.4f);
    EXPECT_EQ(ctx.Home(0).ballsHomeCount, 0);
    EXPECT_FALSE(red->isHome);
    EXPECT_FALSE(red->isInAHomeCompartment);
}

struct PercentCase {
    int home;
    int total;
    const char* label;
};

// Halves go to the even neighbour: 1 of 8 is 12.5 and shows 12%, 3 of 8 is 37.5 and shows 38%, 1
// of 40 is 2.5 and shows 2%. The exception is 199 of 200: 99.5 would round to 100, but the label
// stays at 99% because one bead is missing.
TEST_F(HomeCompartmentControllerTest, ShowsTheShareHomeRoundedHalfToEvenAndFullOnlyWhenAllAre) {
    const PercentCase cases[] = {
        {.home = 1, .total = 8, .label = "12%"},     {.home = 3, .total = 8, .label = "38%"},
        {.home = 2, .total = 3, .label = "67%"},     {.home = 1, .total = 200, .label = "0%"},
        {.home = 199, .total = 200, .label = "99%"}, {.home = 200, .total = 200, .label = "100%"},
        {.home = 0, .total = 5, .label = "0%"},      {.home = 5, .total = 10, .label = "50%"},
        {.home = 1, .total = 40, .label = "2%"},
    };
    HomeCompartmentController& red = ctx.Home(0);
    for (const PercentCase& c : cases) {
        ctx.gm->ballColorLists = {{BallColor::Red, {}}};
        // The label's total is the length of this list, so placeholder entries do and no real
        // beads are needed.
        ctx.gm->ballColorLists[0].balls.resize(static_cast<size_t>(c.total));
        red.Reset();
        red.SetBallsHomeCount(c.home);
        EXPECT_EQ(red.TextCount->text, c.label) << c.home << " of " << c.total;
    }
}

// Each call moves on to the next of four drop points. Calls 0 to 3 give the points themselves,
// call 4 starts again at the first one 0.5 higher, and call 8 starts there at 2 x 0.5 = 1.0.
TEST_F(HomeCompartmentControllerTest, HandsOutDropPointsInPassesStackedOneSpacingHigher) {
    HomeCompartmentController& home = ctx.Home(0);
    const Vec3 first = home.dropPoints[0]->GetTransform().Position();
    Vec3 p[9];
    for (Vec3& v : p)
        v = home.getNextDropPointPosition(0.5f);
    EXPECT_EQ(p[0], first);
    EXPECT_EQ(p[4], first + Vec3(0, 0.5f, 0));
    EXPECT_EQ(p[8], first + Vec3(0, 1.0f, 0));
    EXPECT_EQ(p[1], home.dropPoints[1]->GetTransform().Position());
}

TEST_F(HomeCompartmentControllerTest, TheLabelsBadgeTakesTheColourAndTheTextTheContrast) {
    HomeCompartmentController& home = ctx.Home(0);
    engine::Object* badge = ctx.scene.CreateObject("Badge", &home.GetObject());
    home.TextBadge = badge->AddComponent<engine::SpriteRenderer>();
    struct Case {
        engine::Color sprite, text;
    };
    const Case cases[] = {
        {.sprite = {1.0f, 0.82f, 0.12f, 1}, .text = engine::Color::Black()},  // yellow
        {.sprite = {0.1f, 0.2f, 0.6f, 1}, .text = engine::Color::White()},    // navy
    };
    for (const Case& c : cases) {
        ctx.gm->ballColorSchemes[static_cast<int>(BallColor::Red)].SpriteColor = c.sprite;
        // Run again after each change to the scheme, because this call is what carries the colour
        // to the badge and picks black or white for the text.
        home.InitHomeCompartment(*ctx.gm, SkinMode::Standard, BallColor::Red,
                                 SkinObject::NonSkinObject, false);
        EXPECT_EQ(home.TextBadge->color, c.sprite);
        EXPECT_EQ(home.TextCount->color, c.text);
        EXPECT_TRUE(badge->ActiveSelf());
    }
    home.DisableHomeCompartment();
    EXPECT_FALSE(badge->ActiveSelf()) << "hidden with its label";
}

}  // namespace
}  // namespace magbeads::test
