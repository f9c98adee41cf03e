/*
 * Taps the colour buttons of a hand-set board and asks for beacons on stray beads, then checks the
 * tube, the selection marker, the haptic log and the beacon objects. The button tests use a scene
 * of three colours. The beacon tests share a fixture that hands the manager three hidden beacons
 * and lays out a level whose home flags and home total are written by hand, so no bead has to
 * travel to its compartment. Play is started before anything else is done, since that prepares
 * board and tube.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BeaconController.h"
#include "board/BoardTestContext.h"

// Colour buttons and beacons (GameManagerBoardButtons.cpp).
namespace magbeads::test {
namespace {

using engine::Vec3;

BoardSceneOptions ThreeColours() {
    BoardSceneOptions o;
    o.colours = {BallColor::Red, BallColor::Blue, BallColor::Green};
    return o;
}

// Callers compare these positions exactly, so the marker must sit on the button's own anchor. The
// image's object has to carry a RectTransform, as the lookup is used without a null check.
engine::Vec2 AnchorOf(const engine::Image* image) {
    return image->GetObject().GetComponent<engine::RectTransform>()->anchoredPosition;
}

// Counts over the whole log, so callers compare a value from before the tap with one from after
// it. An entry without a preset reads as an empty string and is not counted.
int LightImpacts(BoardTestContext& ctx) {
    int n = 0;
    for (const auto& e : ctx.Logged("Haptic"))
        n += e.value("preset", "") == "LightImpact" ? 1 : 0;
    return n;
}

TEST(GameManagerBoardButtonsTest, EachButtonSwitchesTheTubeToItsOwnColourAndTakesTheMarker) {
    BoardTestContext ctx(ThreeColours());
    ctx.StartPlay();
    void (GameManager::*taps[])() = {&GameManager::OnButton1Tapped, &GameManager::OnButton2Tapped,
                                     &GameManager::OnButton3Tapped};
    // Starting with the third button makes each tap a real change: the tube is red at first, then
    // goes green, red, blue. In the order 0, 1, 2 the first colour check would pass even if the
    // tap did nothing.
    for (int k : {2, 0, 1}) {
        const int before = LightImpacts(ctx);
        (ctx.gm->*taps[k])();
        EXPECT_EQ(ctx.tube->ballColor, ctx.options.colours[static_cast<size_t>(k)]);
        EXPECT_EQ(AnchorOf(ctx.selectionMarker), AnchorOf(ctx.buttons[static_cast<size_t>(k)]));
        EXPECT_EQ(LightImpacts(ctx), before + 1);
    }
    ctx.gm->enableHaptic = false;
    const int before = LightImpacts(ctx);
    ctx.gm->OnButton3Tapped();
    EXPECT_EQ(ctx.tube->ballColor, BallColor::Green);
    EXPECT_EQ(LightImpacts(ctx), before) << "vibration off";
    ctx.gm->OnButton5Tapped();
    EXPECT_EQ(ctx.tube->ballColor, BallColor::Green) << "no fifth colour: nothing changes";
    EXPECT_EQ(AnchorOf(ctx.selectionMarker), AnchorOf(ctx.buttons[2]));
}

TEST(GameManagerBoardButtonsTest, InSkinModeAButtonSelectsTheSkinObjectItsIconShows) {
    BoardTestContext ctx(ThreeColours());
    ctx.StartPlay();
    GameManager& gm = *ctx.gm;
    SkinPack pack;
    pack.skinsInPack = {SkinObject::Apple, SkinObject::Banana, SkinObject::Coconut,
                        SkinObject::Orange, SkinObject::Lemon};
    gm.skinPacks = {SkinPack{}, pack};
    gm.currentSkinPackIndex = 1;
    gm.skinMode = SkinMode::Skin;
    // These ids index the pack from zero. Button 2 reads entry 1, id 1, which is Banana; button 3
    // reads entry 2, id 4, which is Lemon. Indexing the pack by button position alone would also
    // give Banana, but then Coconut, so the third button tells the two apart.
    gm.finalSkinIdsInLevel = {3, 1, 4};
    gm.OnButton2Tapped();
    EXPECT_EQ(ctx.tube->skinObject, SkinObject::Banana);
    gm.OnButton3Tapped();
    EXPECT_EQ(ctx.tube->skinObject, SkinObject::Lemon);
}

class BeaconTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx.StartPlay();
        for (int i = 0; i < 3; ++i) {
            engine::Object* o = ctx.scene.CreateObject("Beacon" + std::to_string(i));
            auto* beacon = o->AddComponent<BeaconController>();
            beacon->mesh = o->AddComponent<engine::MeshRenderer>();
            // Beacons start inactive, so one found active later was shown by the manager.
            o->SetActive(false);
            ctx.gm->beacons.emplace_back(beacon);
        }
        ctx.gm->enableLastBeadShine = true;
    }
    // A level of `count` beads of which all but `outside` are home.
    void Level(int count, int outside) {
        for (int i = 0; i < count; ++i) {
            // Rows of twenty, 0.45 apart for beads 0.4 across, so neighbours start without
            // touching. 120 beads make six rows from z -9.5 to -7.25, far from the compartments,
            // which begin at z 5.
            BallController* b = ctx.AddBead(i % 2 ? BallColor::Blue : BallColor::Red,
                                            {-4.5f + 0.45f * static_cast<float>(i % 20), 0.2f,
                                             -9.5f + 0.45f * static_cast<float>(i / 20)});
            // The first `outside` beads are the strays, so tests can name them by index. The total
            // set below has to agree with these flags.
            b->isHome = i >= outside;
        }
        ctx.gm->totalBallsHome = count - outside;
    }
    std::vector<BeaconController*> Shown() {
        std::vector<BeaconController*> out;
        for (const auto& b : ctx.gm->beacons) {
            if (b->GetObject().ActiveSelf())
                out.push_back(b.Get());
        }
        return out;
    }

    BoardTestContext ctx;
};

TEST_F(BeaconTest, MarksTheLastBeadsOutsideTheirHomesThatTheTubeDoesNotHold) {
    Level(120, 3);
    // Beads 0, 1 and 2 are out; holding the middle one must leave beacons on 0 and 2, in that
    // order.
    BallController* held = ctx.gm->balls[1].Get();
    held->captured = true;
    ctx.gm->ShowBeacons();
    std::vector<BeaconController*> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    const BallController* marked[] = {ctx.gm->balls[0].Get(), ctx.gm->balls[2].Get()};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(shown[i]->GetTransform().Position(), marked[i]->GetTransform().Position());
        const engine::Color sprite =
            ctx.gm->ballColorSchemes[static_cast<int>(marked[i]->ballColor)].SpriteColor;
        EXPECT_EQ(shown[i]->color, sprite);
        EXPECT_EQ(shown[i]->mesh->material.emissionColor, sprite);
    }
}

TEST_F(BeaconTest, ShowsNoneWhileMoreThanThreeBeadsAreOut) {
    Level(120, 3);
    ctx.gm->ShowBeacons();
    ASSERT_EQ(Shown().size(), 3u);
    // Bead 5 was home, so this makes four strays and lowers the total from 117 to 116. The three
    // beacons already up must then go as well.
    ctx.gm->balls[5]->isHome = false;
    ctx.gm->totalBallsHome -= 1;
    ctx.gm->ShowBeacons();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(BeaconTest, ARotatingBoardOrASmallLevelChangesNothing) {
    Level(120, 3);
    ctx.gm->ShowBeacons();
    ctx.board->rotating = true;
    // With bead 0 home only two strays remain, so a call that took effect would leave two beacons.
    // Three still showing proves that it did nothing.
    ctx.gm->balls[0]->isHome = true;
    ctx.gm->ShowBeacons();
    EXPECT_EQ(Shown().size(), 3u) << "left as they were";
    ctx.board->rotating = false;
    ctx.gm->HideBeacons();
    // Beads 1 and 2 are still out, which matches 77 of 79 home. Two strays alone would be few
    // enough for beacons, so it is the size of the level that keeps them hidden.
    ctx.gm->balls.resize(79);
    ctx.gm->totalBallsHome = 77;
    ctx.gm->ShowBeacons();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(BeaconTest, AreMovedWithTheirBeadsWhileNoFingerIsDown) {
    Level(120, 1);
    BallController* last = ctx.gm->balls[0].Get();
    ctx.gm->RefreshBeacons();
    ASSERT_EQ(Shown().size(), 1u) << "placed without a change of the home count";
    const engine::Vec3 rolledTo{2, 0.2f, -3};
    last->GetTransform().SetPosition(rolledTo);
    ctx.gm->RefreshBeacons();
    EXPECT_NE(Shown()[0]->GetTransform().Position(), rolledTo) << "twice a second at most";
    // Longer than the half second between moves, so the next refresh may act.
    ctx.RunFor(0.6f);
    ctx.gm->RefreshBeacons();
    ASSERT_EQ(Shown().size(), 1u);
    // Measured against where the bead is now, as it was free to move during those frames.
    EXPECT_LT((Shown()[0]->GetTransform().Position() - last->GetTransform().Position()).Length(),
              0.1f);

    ctx.Press({600, 600});
    ctx.RunFor(0.6f);
    ctx.gm->RefreshBeacons();
    EXPECT_TRUE(Shown().empty()) << "a touch hides them until the finger lifts";
}

}  // namespace
}  // namespace magbeads::test
