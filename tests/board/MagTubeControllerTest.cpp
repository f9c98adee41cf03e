/*
 * Drives the tube with a simulated finger that presses, drags and releases, and checks which beads
 * it takes, holds and lets go. A bead passes through stages that the tests tell apart: it is
 * listed in capturedBalls while inside the tube's volume, becomes a child of the tube with a
 * different drag once the finger is down and its kind matches, and is then locked as kinematic and
 * carried along. Lifting the finger hands it back to the board with its usual drag. Further tests
 * cover how finger travel becomes movement, the holding count, the first tap and changes of colour
 * or skin.
 */
#include "board/MagTubeController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/BoardTestContext.h"
#include "board/HoldingPublisher.h"

namespace magbeads::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// A press in the lower half of the reference screen.
constexpr Vec2 kLowPress{621, 600};

// A bead just under the tube, grabbed by a press and held until it locks (null if it never does).
BallController* LockedBeadUnderTheTube(BoardTestContext& ctx) {
    // Play is started here, so callers pass a fresh context and do not start it themselves.
    ctx.StartPlay();
    BallController* bead =
        ctx.AddBead(BallColor::Red, ctx.tube->GetTransform().Position() + Vec3{0, -1.7f, 0});
    ctx.RunFor(0.5f);
    ctx.Press(kLowPress);
    // Returns in the frame the bead locks, with the finger still down. Callers must check for null
    // before using the bead.
    return ctx.RunUntil([&] { return bead->isKinematic; }, 2) ? bead : nullptr;
}

// Beads on the open floor in a loose ring under the tube's start place, alternating colours.
std::vector<BallController*> RingOfBeads(BoardTestContext& ctx, int count) {
    std::vector<BallController*> beads;
    const Vec3 centre = ctx.tube->GetTransform().Position();
    for (int i = 0; i < count; ++i) {
        // A full turn in radians, split evenly by index: with eight beads, bead 1 sits at 45
        // degrees.
        const float a = 6.2832f * static_cast<float>(i) / static_cast<float>(count);
        // Bead 0 goes in the middle and the others on a circle of radius 0.5. Even indices are
        // red, so 8 beads give 4 red and 4 blue, and 5 give 3 red and 2 blue.
        const float r = i == 0 ? 0.0f : 0.5f;
        beads.push_back(
            ctx.AddBead(i % 2 == 0 ? BallColor::Red : BallColor::Blue,
                        {centre.x + r * std::cos(a), 0.3f, centre.z + r * std::sin(a)}));
    }
    return beads;
}

// Leaves height out, so that a lifted or falling bead can be compared with the tube by its place
// over the floor alone.
float HorizontalDistance(Vec3 a, Vec3 b) {
    return Vec2{a.x - b.x, a.z - b.z}.Length();
}

TEST(MagTubeControllerTest, LiftsOnlyBeadsOfItsKindCarriesThemAndDropsThemOnFingerUp) {
    BoardTestContext ctx;
    ctx.StartPlay();  // the tube is red
    std::vector<BallController*> beads = RingOfBeads(ctx, 8);
    ctx.RunFor(1);
    // Places before the press, in the same order as beads, so that rest[i] belongs to beads[i] in
    // the check after the drag.
    std::vector<Vec3> rest;
    for (BallController* b : beads)
        rest.push_back(b->GetTransform().Position());

    ctx.Press(kLowPress);
    ctx.RunFor(0.4f);
    for (BallController* b : beads) {
        const float y = b->GetTransform().Position().y;
        if (b->ballColor == BallColor::Red)
            EXPECT_GT(y, layout::kCutoffHeight) << "a red bead is lifted within 0.4 s";
        else
            EXPECT_LT(y, 0.3f) << "a blue bead stays on the floor";
    }
    // A full second after the press the red beads are not just lifted but locked, which the
    // earlier check at 0.4 s does not ask for.
    ctx.RunFor(0.6f);
    for (BallController* b : beads) {
        const bool red = b->ballColor == BallColor::Red;
        EXPECT_EQ(b->isKinematic, red);
        // Comparing with the colour tests both directions at once: red beads must be children of
        // the tube and blue ones must not.
        EXPECT_EQ(b->GetObject().Parent() == &ctx.tube->GetObject(), red);
    }

    const Vec3 start = ctx.tube->GetTransform().Position();
    ctx.DragTubeTo(start.x + 3, start.z + 2);
    const Vec3 moved = ctx.tube->GetTransform().Position();
    EXPECT_NEAR(moved.x, start.x + 3, 0.05f);
    EXPECT_NEAR(moved.z, start.z + 2, 0.05f);
    for (size_t i = 0; i < beads.size(); ++i) {
        const Vec3 p = beads[i]->GetTransform().Position();
        if (beads[i]->ballColor == BallColor::Red) {
            EXPECT_LT(HorizontalDistance(p, moved), layout::kSuctionRadius) << "carried along";
            EXPECT_GT(p.y, layout::kCutoffHeight);
        } else {
            EXPECT_LT(HorizontalDistance(p, rest[i]), 0.6f) << "left behind, at most nudged";
        }
    }

    ctx.Release();
    for (BallController* b : beads) {
        // The bead's own flag and the one on its body are separate, and both must clear. A body
        // left kinematic would not fall when let go.
        EXPECT_FALSE(b->isKinematic);
        EXPECT_FALSE(b->Body()->isKinematic);
        EXPECT_EQ(b->GetObject().Parent(), &ctx.board->GetObject());
        EXPECT_EQ(b->Body()->drag, layout::kBeadDrag);
    }
    ctx.RunFor(1);
    for (BallController* b : beads) {
        if (b->ballColor != BallColor::Red)
            continue;
        const Vec3 p = b->GetTransform().Position();
        EXPECT_LT(p.y, 0.3f) << "fallen to the floor";
        EXPECT_LT(HorizontalDistance(p, moved), 1.5f) << "where the tube let it go";
    }
}

TEST(MagTubeControllerTest, ABeadLeavingTheVolumeBeforeItIsLockedStopsAndIsFreed) {
    BoardTestContext ctx;
    ctx.StartPlay();
    BallController* bead =
        ctx.AddBead(BallColor::Red, ctx.tube->GetTransform().Position() + Vec3{0, -1.7f, 0});
    ctx.RunFor(0.5f);
    ctx.Press(kLowPress);
    // Only a few frames, so that the bead has been taken but not yet locked. Once locked it would
    // react differently to leaving, as the next test shows.
    ctx.Frames(3);
    ASSERT_TRUE(bead->captured);
    // Being captured only means being listed, which needs no finger. The new parent and drag are
    // what show that the tube is pulling the bead.
    ASSERT_EQ(bead->GetObject().Parent(), &ctx.tube->GetObject());
    EXPECT_EQ(bead->Body()->drag, ctx.tube->capturedDrag);
    // Snatched out of the volume by hand before its lock time.
    bead->GetTransform().SetPosition(ctx.tube->GetTransform().Position() + Vec3{3, -1.7f, 0});
    ctx.Frames(2);
    EXPECT_FALSE(bead->captured);
    // Leaving before the lock undoes the whole capture without a release: the list entry, the
    // parent and the drag all go back while the finger is still down.
    EXPECT_TRUE(ctx.tube->capturedBalls.empty());
    EXPECT_EQ(bead->GetObject().Parent(), &ctx.board->GetObject());
    EXPECT_EQ(bead->Body()->drag, layout::kBeadDrag);
    EXPECT_FALSE(bead->isKinematic);
}

TEST(MagTubeControllerTest, ALockedBeadStaysListedWhenItLeavesTheVolumeUntilTheFingerLifts) {
    BoardTestContext ctx;
    BallController* bead = LockedBeadUnderTheTube(ctx);
    ASSERT_NE(bead, nullptr);
    bead->GetTransform().SetLocalPosition({3, 0, 0});  // out of the capsule, still a child
    ctx.Frames(3);
    // Unlike an unlocked bead, a locked one keeps its place in the list after leaving. The leave
    // is remembered and takes effect at the release below.
    EXPECT_TRUE(bead->captured);
    EXPECT_TRUE(bead->isKinematic);
    ctx.Release();
    EXPECT_FALSE(bead->isKinematic);
    EXPECT_EQ(bead->GetObject().Parent(), &ctx.board->GetObject());
    EXPECT_FALSE(bead->captured) << "its put-off leave counts once it is unlocked";
    EXPECT_TRUE(ctx.tube->capturedBalls.empty());
    EXPECT_EQ(bead->GetObject().layer, ctx.tube->defaultLayer);

    // Far from the tube now: the next finger down must not take it.
    ctx.RunFor(0.5f);
    ctx.Press(kLowPress);
    ctx.Frames(2);
    // If the bead had stayed listed after the release, this press would make it a child of the
    // tube again despite the distance.
    EXPECT_EQ(bead->GetObject().Parent(), &ctx.board->GetObject());
    EXPECT_EQ(bead->Body()->drag, layout::kBeadDrag);
}

TEST(MagTubeControllerTest, ALockedBeadThatLeavesAndComesBackStaysListedWhenTheFingerLifts) {
    BoardTestContext ctx;
    BallController* bead = LockedBeadUnderTheTube(ctx);
    ASSERT_NE(bead, nullptr);
    // Kept relative to the tube, the bead's parent, so that it can be put back exactly where it
    // was held.
    const Vec3 inside = bead->GetTransform().LocalPosition();
    bead->GetTransform().SetLocalPosition({3, 0, 0});
    ctx.Frames(2);
    bead->GetTransform().SetLocalPosition(inside);
    ctx.Frames(2);
    ctx.Release();
    ctx.Frames(2);
    // Coming back must cancel the remembered leave, or the release would drop a bead that is still
    // inside. A size of 1 also shows that entering again did not list it twice.
    EXPECT_TRUE(bead->captured) << "back inside when it was let go";
    EXPECT_EQ(ctx.tube->capturedBalls.size(), 1u);
}

TEST(MagTubeControllerTest, FollowsTheFingersTravelWithinItsBounds) {
    BoardTestContext ctx;
    ctx.StartPlay();
    const Vec3 start = ctx.tube->GetTransform().Position();
    ctx.Press({100, 100});  // a press anywhere never makes the tube jump
    EXPECT_EQ(ctx.tube->GetTransform().Position(), start);
    ctx.Drag({60, 0}, 1);  // 60 px in one frame: 60 x 1.25 / 60 = 1.25 units
    EXPECT_NEAR(ctx.tube->GetTransform().Position().x, start.x + 1.25f, 1e-4f);
    // Aims past both limits: x stops at 5 instead of 7 and z at -10 instead of -12, while the
    // height keeps its start value.
    ctx.DragTubeTo(7, -12);
    const Vec3 p = ctx.tube->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.z, -10);
    EXPECT_FLOAT_EQ(p.y, start.y);
    ctx.Release();
    ctx.Drag({300, 300}, 5);  // moving without a press moves nothing
    EXPECT_EQ(ctx.tube->GetTransform().Position(), p);
}

TEST(MagTubeControllerTest, ScalesFingerTravelToTheReferenceScreen) {
    BoardSceneOptions options;
    options.screen = {1080, 2340};
    BoardTestContext ctx(options);
    ctx.StartPlay();
    ctx.Frames(1);
    // The reference screen is 1242 x 2688. Each axis has its own ratio, here 1.15 across and about
    // 1.149 down.
    EXPECT_FLOAT_EQ(ctx.tube->widthRatio, 1242.0f / 1080.0f);
    EXPECT_FLOAT_EQ(ctx.tube->heightRatio, 2688.0f / 2340.0f);
    const float x0 = ctx.tube->GetTransform().Position().x;
    ctx.Press({100, 100});
    ctx.Drag({100, 0}, 1);
    // 100 px x 1.25 / 60 is about 2.083 units, and the width ratio of 1.15 makes it about 2.396.
    EXPECT_NEAR(ctx.tube->GetTransform().Position().x - x0, 100 * 1.25f / 60 * 1242.0f / 1080.0f,
                1e-3f);
}

TEST(MagTubeControllerTest, TheSameFingerTravelMovesTheTubeAlikeAtEveryFrameRate) {
    // 60 px of travel moves the tube 60 x 1.25 / 60 = 1.25 units, whether the frame that saw
    // it lasted a tenth of a second, a sixtieth or a 144th.
    for (const float frame : {1.0f / 10, 1.0f / 60, 1.0f / 144}) {
        // Built anew for each duration, so that every run starts from the same place with no
        // finger down.
        BoardTestContext ctx;
        ctx.StartPlay();
        const float x0 = ctx.tube->GetTransform().Position().x;
        ctx.Press({100, 100});
        // Fed by hand instead of through Drag, so that the one frame that sees the 60 px of travel
        // can have the duration under test.
        ctx.scene.input.FeedPointerPosition({160, 100});
        ctx.runtime.Frame(frame);
        EXPECT_NEAR(ctx.tube->GetTransform().Position().x - x0, 1.25f, 1e-4f)
            << "frame of " << frame << " s";
    }
}

TEST(MagTubeControllerTest, TheCountShowsTheBeadsTheTubeHoldsAndIsBlankWhenItHoldsNone) {
    BoardTestContext ctx;
    ctx.StartPlay();      // the tube is red
    RingOfBeads(ctx, 5);  // three red, two blue, all inside the volume
    ctx.RunFor(0.5f);
    // A reference to the live text, so each check below reads what the label shows at that moment.
    const std::string& count = ctx.tube->holdingCountText->text;
    EXPECT_EQ(count, "") << "listed but not held";
    ctx.Press(kLowPress);
    ctx.RunFor(1);
    EXPECT_EQ(count, "3") << "the red beads only";
    ctx.Release();
    ctx.Frames(1);
    EXPECT_EQ(count, "") << "let go";

    ctx.Press(kLowPress);
    ctx.RunFor(1);
    ASSERT_EQ(count, "3");
    // The finger stays down here, so the count has to go blank because of the colour change and
    // not because of a release.
    ctx.tube->SetMagTubeColor(BallColor::Blue);
    ctx.Frames(1);
    EXPECT_EQ(count, "") << "a new colour holds nothing yet";
}

TEST(MagTubeControllerTest, WhileTheSkinScreenIsOpenTheFingerNeitherMovesNorReleases) {
    BoardTestContext ctx;
    BallController* bead = LockedBeadUnderTheTube(ctx);
    ASSERT_NE(bead, nullptr);
    // Opened while the finger is already down and holding a bead, so both the drag and the release
    // arrive with the screen open.
    ctx.gm->UIOpen = true;
    const Vec3 p = ctx.tube->GetTransform().Position();
    ctx.Drag({200, 0}, 4);
    ctx.Release();
    EXPECT_EQ(ctx.tube->GetTransform().Position(), p);
    EXPECT_TRUE(bead->isKinematic);
}

TEST(MagTubeControllerTest, TheFirstTapInTheLowerHalfIsSentEveryFrameUntilItIsAcknowledged) {
    BoardTestContext ctx;
    HoldingPublisher publisher;
    // This publisher records each call and holds back its reply until Acknowledge, which lets the
    // test look at the time in between.
    ctx.scene.SetService<engine::Publisher>(&publisher);
    ctx.StartPlay();
    // Restores the state before a first tap, with nothing tapped and the buttons hidden, so that
    // the acknowledgement has something to change.
    ctx.gm->userTapped = false;
    ctx.buttonPanel->GetObject().SetActive(false);
    // The index counts from zero, so level 4 is reported as 5.
    ctx.gm->currentLevelIndex = 4;

    ctx.Press({621, 1345});  // upper half: 1345 is not below 2688 / 2
    ctx.Frames(3);
    ctx.Release();
    EXPECT_TRUE(publisher.levelsStarted.empty());

    ctx.Press({621, 1343});
    ctx.Frames(3);
    // 1343 is below 2688 / 2 = 1344, so this press counts. The frame of the press itself and the
    // three after it make four calls.
    ASSERT_EQ(publisher.levelsStarted.size(), 4u) << "once per frame while held";
    EXPECT_EQ(publisher.levelsStarted.front(), 5) << "the user-facing level number";
    EXPECT_FALSE(ctx.gm->userTapped);

    publisher.Acknowledge();
    EXPECT_EQ(publisher.callbackNames.back(), "PublisherLevelStarted");
    EXPECT_TRUE(ctx.gm->userTapped);
    EXPECT_TRUE(ctx.buttonPanel->GetObject().ActiveSelf()) << "the colour buttons show";
    EXPECT_FALSE(ctx.gm->TapToStartImage->GetObject().ActiveSelf());
    // The finger is still down, so the total staying at 4 shows that the acknowledgement ended the
    // repeats.
    ctx.Frames(3);
    EXPECT_EQ(publisher.levelsStarted.size(), 4u);
}

TEST(MagTubeControllerTest, TakesTheColourOrSkinItIsGivenAndEmptiesItsList) {
    BoardTestContext ctx;
    ctx.StartPlay();
    BallController* bead =
        ctx.AddBead(BallColor::Red, ctx.tube->GetTransform().Position() + Vec3{0, -1.7f, 0});
    ctx.RunFor(0.5f);
    // Listed although no finger is down: being inside the volume is enough.
    ASSERT_EQ(ctx.tube->capturedBalls.size(), 1u);

    ctx.tube->SetMagTubeColor(BallColor::Blue);
    EXPECT_TRUE(ctx.tube->capturedBalls.empty());
    EXPECT_FALSE(bead->captured);
    const BallColorScheme& blue = ctx.gm->ballColorSchemes[static_cast<int>(BallColor::Blue)];
    EXPECT_EQ(ctx.tube->colorMeshes[0]->material.color, blue.BallColorMaterial->color);
    const engine::Color ring = ctx.tube->sprites[0]->color;
    // Red, green and blue come from the scheme, but the alpha of 0.6 is the sprite's. Copying the
    // whole colour would lose its transparency.
    EXPECT_EQ(ring,
              (engine::Color{blue.SpriteColor.r, blue.SpriteColor.g, blue.SpriteColor.b, 0.6f}))
        << "tinted, keeping the sprite's own alpha";

    SkinObjectData apple;
    apple.skinObject = SkinObject::Apple;
    // The model is made from a bead, so it arrives with a body, a controller and a collider. The
    // checks below require all three to be off, or the model would behave like a real bead.
    apple.skinObjectPrefab = ctx.beadTemplate;
    apple.SpriteColor = {0.9f, 0.1f, 0.1f, 1};
    // Added before SetMagTubeSkin is called, since the tube takes the skin's colour and model from
    // this entry.
    ctx.gm->skinObjects.push_back(apple);
    ctx.tube->SetMagTubeSkin(SkinObject::Apple);
    EXPECT_EQ(ctx.tube->skinObject, SkinObject::Apple);
    EXPECT_EQ(ctx.tube->ballColor, BallColor::Blue) << "a skin leaves the colour alone";
    EXPECT_EQ(ctx.tube->colorMeshes[0]->material.color, apple.SpriteColor);
    engine::Object& container = *ctx.tube->SkinObjectContainer;
    ASSERT_EQ(container.ChildCount(), 1u);
    engine::Object& model = container.Child(0);
    EXPECT_FALSE(model.GetComponent<engine::Rigidbody>()->Enabled()) << "only a model";
    EXPECT_FALSE(model.GetComponent<BallController>()->Enabled());
    EXPECT_FALSE(model.GetComponentInChildren<engine::Collider>()->Enabled());
    ctx.RunFor(0.5f);
    EXPECT_EQ(model.GetTransform().LocalScale(), (Vec3{6, 6, 6})) << "popped and settled";

    ctx.tube->SetMagTubeColor(BallColor::Red);
    // The old model is looked for only after a frame has passed, which gives its removal time to
    // take effect.
    ctx.Frames(1);
    EXPECT_EQ(container.ChildCount(), 0u) << "a colour shows no model";
}

TEST(MagTubeControllerTest, InSkinModeBeadsAreMatchedBySkinObjectNotByColour) {
    BoardTestContext ctx;
    ctx.StartPlay();  // the tube's colour stays red
    GameManager& gm = *ctx.gm;
    gm.skinMode = SkinMode::Skin;
    for (SkinObject kind : {SkinObject::Apple, SkinObject::Banana}) {
        SkinObjectData data;
        data.skinObject = kind;
        gm.skinObjects.push_back(data);
    }
    ctx.Home(0).InitHomeCompartment(gm, SkinMode::Skin, BallColor::White, SkinObject::Apple, false);
    ctx.tube->SetMagTubeSkin(SkinObject::Apple);
    const Vec3 under = ctx.tube->GetTransform().Position() + Vec3{0, -1.7f, 0};
    // Kind and colour are crossed: the apple is blue and the banana has the tube's red. Matching
    // by colour would lift the banana and leave the apple, the reverse of what is checked.
    BallController* apple = ctx.AddBead(BallColor::Blue, under + Vec3{-0.3f, 0, 0});
    BallController* banana = ctx.AddBead(BallColor::Red, under + Vec3{0.3f, 0, 0});
    apple->skinObject = SkinObject::Apple;
    banana->skinObject = SkinObject::Banana;
    ctx.RunFor(0.5f);
    ctx.Press(kLowPress);
    ctx.RunFor(1);
    EXPECT_TRUE(apple->isKinematic);
    EXPECT_FALSE(banana->isKinematic) << "its colour is the tube's, its skin object is not";

    const Vec3 home = ctx.HomeCentre(0);
    ctx.DragTubeTo(home.x, home.z);
    ctx.Release();
    // Puts the banana into the same compartment as the apple, so a count of 1 shows that the home,
    // too, matches by skin object.
    banana->GetTransform().SetPosition(home + Vec3{1, 0.5f, 0});
    ctx.RunFor(1);
    EXPECT_TRUE(apple->isHome);
    EXPECT_FALSE(banana->isHome);
    EXPECT_EQ(ctx.Home(0).ballsHomeCount, 1);
}

}  // namespace
}  // namespace magbeads::test
