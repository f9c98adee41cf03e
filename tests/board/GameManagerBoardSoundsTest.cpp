/*
 * Asks the manager for single sounds by direct call and reads the recorded plays for clip, volume,
 * pitch and number. Play is not started and no beads are added, so the recording holds what the
 * tests request. Frames run only where the spacing of sounds in scene time matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/BoardTestContext.h"

// Knocks, sucks, ticks and the fanfare (GameManagerBoardSounds.cpp).
namespace magbeads::test {
namespace {

class GameManagerBoardSoundsTest : public ::testing::Test {
protected:
    int Played(const std::string& clip) {
        int n = 0;
        for (const auto& p : ctx.Plays())
            n += p.clip == clip ? 1 : 0;
        return n;
    }
    BoardTestContext ctx;
};

TEST_F(GameManagerBoardSoundsTest, AKnocksVolumeFollowsTheImpactSpeed) {
    struct Case {
        float speed, volume;
    };
    // The volume grows in a straight line from 0 at speed 5 to 1 at speed 25: 15 gives (15 - 5) /
    // 20 = 0.5. Faster hits stay at 1.
    const Case cases[] = {
        {.speed = 5, .volume = 0},
        {.speed = 15, .volume = 0.5f},
        {.speed = 25, .volume = 1},
        {.speed = 30, .volume = 1},
    };
    for (const Case& c : cases) {
        ctx.gm->PlayAudioCollisionEvent(BeadCollisionTypes::Wood, c.speed);
        EXPECT_NEAR(ctx.Plays().back().volume, c.volume, 1e-6f) << c.speed;
    }
    // Puts the top of the range at the speed where it starts, so even a hit at 30 must give 0.
    ctx.gm->audioMaxVelocity = 5;
    ctx.gm->PlayAudioCollisionEvent(BeadCollisionTypes::Wood, 30);
    EXPECT_EQ(ctx.Plays().back().volume, 0) << "no range to grow over";
}

TEST_F(GameManagerBoardSoundsTest, EachFamilyKnocksOnItsOwnSourceAndOnlyWoodAndBeadVaryInPitch) {
    // A pitch outside the 0.2 variation allowed for beads, so reading it back shows that glass
    // keeps its source's own pitch.
    ctx.gm->audioGlassHit->pitch = 1.5f;
    ctx.gm->PlayAudioCollisionEvent(BeadCollisionTypes::Glass, 20);
    EXPECT_EQ(ctx.Plays().back().clip, "glass_clink_1");
    EXPECT_FLOAT_EQ(ctx.Plays().back().pitch, 1.5f);
    ctx.gm->PlayAudioCollisionEvent(BeadCollisionTypes::Metal, 20);
    EXPECT_EQ(ctx.Plays().back().clip, "metal_ting_1");
    ctx.gm->PlayAudioCollisionEvent(BeadCollisionTypes::Bead, 20);
    EXPECT_EQ(ctx.Plays().back().clip, "bead_click_1");
    EXPECT_NEAR(ctx.Plays().back().pitch, 1, 0.2f + 1e-6f);
    // The last record would still be the bead's click, so only the number of plays can show that
    // nothing was added.
    const size_t before = ctx.Plays().size();
    ctx.gm->PlayAudioCollisionEvent(static_cast<BeadCollisionTypes>(7), 20);
    EXPECT_EQ(ctx.Plays().size(), before) << "not a family";
}

TEST_F(GameManagerBoardSoundsTest, SucksAndTicksAreSpacedAtLeastTheirMinimumApart) {
    ctx.Frames(6);  // clear of the start of scene time
    for (int i = 0; i < 3; ++i) {
        ctx.gm->PlayAudioSuction();
        ctx.gm->PlayAudioCounterTick();
        ctx.Frames(1);  // three requests within 0.03 s
    }
    EXPECT_EQ(Played("suction"), 1);
    EXPECT_EQ(Played("counter_tick"), 1);
    // Rounds to four frames. With the three already run, the next requests come seven frames,
    // about 0.117 s, after the ones that played.
    ctx.RunFor(0.06f);
    ctx.gm->PlayAudioSuction();
    ctx.gm->PlayAudioCounterTick();
    EXPECT_EQ(Played("suction"), 2);
    EXPECT_EQ(Played("counter_tick"), 2);
    for (const auto& p : ctx.Plays()) {
        if (p.clip == "suction") {
            EXPECT_GE(p.pitch, 0.9f);
            EXPECT_LE(p.pitch, 1.1f);
        }
    }
}

TEST_F(GameManagerBoardSoundsTest, WithSoundOffNothingPlaysAndASuckRightAfterSwitchingOnDoes) {
    ctx.Frames(6);
    ctx.gm->SetAudioActive(false);
    ctx.gm->PlayAudioCollisionEvent(BeadCollisionTypes::Wood, 20);
    ctx.gm->PlayAudioSuction();
    ctx.gm->PlayAudioCounterTick();
    ctx.gm->PlayAudioWin();
    EXPECT_TRUE(ctx.Plays().empty());
    ctx.gm->SetAudioActive(true);
    // No frame has run since the muted request, so this one would be refused if a muted suck had
    // started the spacing.
    ctx.gm->PlayAudioSuction();
    ctx.gm->PlayAudioWin();
    EXPECT_EQ(Played("suction"), 1);
    EXPECT_EQ(Played("win"), 1);
}

}  // namespace
}  // namespace magbeads::test
