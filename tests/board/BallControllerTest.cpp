/*
 * Drives a single bead's controller directly and checks its sounds, return to the board, locking
 * to the tube and highlight. Contacts are made by calling the collision handler rather than by
 * simulating a fall, which gives exact heights and speeds. Behaviour that depends on time is
 * checked by running frames of the shared board context between calls. Each test gets a new
 * context with play already started.
 */
#include "board/BallController.h"

#include <gtest/gtest.h>

#include <optional>

#include "board/BoardTestContext.h"

namespace magbeads::test {
namespace {

using engine::Vec3;

class BallControllerTest : public ::testing::Test {
protected:
    // StartPlay comes first because it prepares the manager and board that AddBead hands its beads
    // to. The floor is looked up by the name the context builds it under.
    void SetUp() override {
        ctx.StartPlay();
        bead = ctx.AddBead(BallColor::Red, {0, 0.2f, 0});
        other = ctx.AddBead(BallColor::Blue, {2, 0.2f, 0});
        floor = ctx.board->GetObject().Find("Floor")->GetComponent<engine::Collider>();
    }

    // The volume of the knock a contact asks for, or nothing when it is silent.
    std::optional<float> KnockOf(float height, float speed, engine::Collider& with) {
        // A silent contact is told apart from one played at volume 0 by whether the list of plays
        // has grown, not by the volume.
        const size_t before = ctx.Plays().size();
        bead->GetTransform().SetPosition({0, height, 0});
        bead->OnCollisionEnter({&with, {0, -speed, 0}});
        if (ctx.Plays().size() == before)
            return std::nullopt;
        EXPECT_EQ(ctx.Plays().back().clip, "wood_knock_1");
        return ctx.Plays().back().volume;
    }

    BoardTestContext ctx;
    BallController* bead = nullptr;
    BallController* other = nullptr;
    engine::Collider* floor = nullptr;
};

TEST_F(BallControllerTest, KnocksOnlyOnHardContactsLowDownWithWhatIsNotABead) {
    // An empty volume means that no sound is asked for. Speed 5 does ask for one, at volume 0,
    // while 4.99 does not. At 15 the volume is (15 - 5) / (25 - 5) = 0.5, and at 30 the same sum
    // gives 1.25, which is capped at 1.
    struct Case {
        float height, speed;
        bool withBead;
        std::optional<float> volume;
    };
    // audioMaxVelocity is 25: the volume runs from 0 at speed 5 to 1 at 25.
    const Case cases[] = {
        {.height = 0.2f, .speed = 5, .withBead = false, .volume = 0.0f},
        {.height = 0.2f, .speed = 4.99f, .withBead = false, .volume = std::nullopt},
        {.height = 0.2f, .speed = 15, .withBead = false, .volume = 0.5f},
        {.height = 0.2f, .speed = 30, .withBead = false, .volume = 1.0f},
        {.height = 1.25f, .speed = 15, .withBead = false, .volume = 0.5f},
        {.height = 1.26f, .speed = 40, .withBead = false, .volume = std::nullopt},
        {.height = 0.2f, .speed = 40, .withBead = true, .volume = std::nullopt},
    };
    for (const Case& c : cases) {
        engine::Collider& with = c.withBead ? *other->collider : *floor;
        std::optional<float> got = KnockOf(c.height, c.speed, with);
        // Has to stop the test on a mismatch, since the comparison below reads both optionals.
        ASSERT_EQ(got.has_value(), c.volume.has_value())
            << "height " << c.height << " speed " << c.speed << " bead " << c.withBead;
        if (got) {
            EXPECT_NEAR(*got, *c.volume, 1e-5f);
        }
    }
}

TEST_F(BallControllerTest, ASuppressedBeadIsSilentOnItsFirstLoudContactOnly) {
    bead->SuppressCollisionAudio = true;
    EXPECT_FALSE(KnockOf(0.2f, 20, *floor).has_value());
    EXPECT_FALSE(bead->SuppressCollisionAudio);
    EXPECT_TRUE(KnockOf(0.2f, 20, *floor).has_value());
}

TEST_F(BallControllerTest, EachKnockTakesAFreshPitchWithinAFifth) {
    // Both start outside the allowed range of 0.8 to 1.2, so the first knock replaces them.
    float low = 2, high = 0;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(KnockOf(0.2f, 20, *floor));
        low = std::min(low, ctx.Plays().back().pitch);
        high = std::max(high, ctx.Plays().back().pitch);
    }
    EXPECT_GE(low, 0.8f);
    EXPECT_LE(high, 1.2f);
    EXPECT_GT(high - low, 0.2f) << "the pitch varies";
}

TEST_F(BallControllerTest, StartsItsReturnOnlyAfterTheCreationWindowOutsideHomesAndOnce) {
    ctx.Frames(1);
    bead->ReturnBallToBoard(1);
    EXPECT_FALSE(bead->ballIsReturningToBoard) << "within 0.5 s of its creation";
    // Together with the frame already run, this takes the bead past the 0.5 s window.
    ctx.RunFor(0.5f);
    bead->isInAHomeCompartment = true;
    bead->ReturnBallToBoard(1);
    EXPECT_FALSE(bead->ballIsReturningToBoard) << "inside a compartment of any kind";
    bead->isInAHomeCompartment = false;
    bead->ReturnBallToBoard(1);
    EXPECT_TRUE(bead->ballIsReturningToBoard);
    EXPECT_EQ(bead->GetObject().Parent(), &ctx.scene.Root()) << "detached from the board";
    // Repeated while the first return is still under way; the counter below must show a single
    // return.
    bead->ReturnBallToBoard(1);
    ctx.RunFor(1.1f);
    EXPECT_EQ(ctx.gm->dropPointCounter, 1) << "carried back once";
}

TEST_F(BallControllerTest, LocksOnlyAboveTheCutoffAndKeepsItsTimerUntilThen) {
    bead->StartKinematicTimer();
    const float lockTime = bead->kinematicStartTime;
    EXPECT_FLOAT_EQ(lockTime, static_cast<float>(ctx.scene.time.time) + 0.75f);
    // Time has to move on, or a restarted timer would get the same value and go unnoticed.
    ctx.RunFor(0.2f);
    bead->StartKinematicTimer();
    EXPECT_EQ(bead->kinematicStartTime, lockTime) << "a running timer is not restarted";

    engine::Transform& tube = ctx.tube->GetTransform();
    // The cutoff is passed at the bead's own position. Equal height does not lock, and the failed
    // attempt leaves the timer running.
    bead->SetKinematic(tube, bead->GetTransform().Position());
    EXPECT_FALSE(bead->isKinematic) << "level with the cutoff";
    EXPECT_EQ(bead->kinematicStartTime, lockTime);
    // Lowering the cutoff by 0.01 puts the bead just above it. Locking then sets the flags of both
    // controller and body, clears the timer and moves the bead under the tube.
    bead->SetKinematic(tube, bead->GetTransform().Position() - Vec3{0, 0.01f, 0});
    EXPECT_TRUE(bead->isKinematic);
    EXPECT_TRUE(bead->isHoldingNonKinematic);
    EXPECT_TRUE(bead->Body()->isKinematic);
    EXPECT_EQ(bead->kinematicStartTime, 0);
    EXPECT_EQ(bead->GetObject().Parent(), &tube.GetObject());

    bead->SetNonKinematic();
    EXPECT_FALSE(bead->isKinematic);
    EXPECT_FALSE(bead->isHoldingNonKinematic);
    EXPECT_FALSE(bead->Body()->isKinematic);
    EXPECT_EQ(bead->GetObject().Parent(), &tube.GetObject()) << "the parent stays";
}

TEST_F(BallControllerTest, ASecondFlashRestartsTheFadeWhichEndsHalfASecondLater) {
    const engine::Color normal =
        ctx.gm->ballColorSchemes[static_cast<int>(BallColor::Red)].BallColorMaterial->color;
    ASSERT_EQ(bead->mesh->material.color, normal);
    bead->HighlightBall();
    EXPECT_EQ(bead->mesh->material.color, bead->BallHighlightColor);
    ctx.RunFor(0.3f);
    bead->HighlightBall();
    EXPECT_EQ(bead->mesh->material.color, bead->BallHighlightColor);
    // Now 0.7 s after the first flash but 0.4 s after the second. A fade that had not restarted
    // would be over.
    ctx.RunFor(0.4f);
    EXPECT_NE(bead->mesh->material.color, normal);
    // 0.55 s after the second flash, just past the half second.
    ctx.RunFor(0.15f);
    EXPECT_EQ(bead->mesh->material.color, normal);
}

TEST_F(BallControllerTest, ASkinObjectFlashesByItsEmissionAndMainColour) {
    bead->isSkinObject = true;
    bead->enableEmissionHighlight = true;
    bead->enableMainColorHighlight = true;
    // The look is set before InitSkinObject, and the fade must end on these same values. The flash
    // doubles all four emission channels, alpha included, while the main colour goes to white.
    bead->mesh->material.emissionColor = {0.2f, 0.1f, 0, 1};
    bead->mesh->material.color = {0.3f, 0.6f, 0.3f, 1};
    bead->InitSkinObject(*ctx.gm);
    bead->HighlightBall();
    EXPECT_EQ(bead->mesh->material.emissionColor, (engine::Color{0.4f, 0.2f, 0, 2}));
    EXPECT_EQ(bead->mesh->material.color, engine::Color::White());
    ctx.RunFor(0.55f);
    EXPECT_EQ(bead->mesh->material.emissionColor, (engine::Color{0.2f, 0.1f, 0, 1}));
    EXPECT_EQ(bead->mesh->material.color, (engine::Color{0.3f, 0.6f, 0.3f, 1}));
}

}  // namespace
}  // namespace magbeads::test
