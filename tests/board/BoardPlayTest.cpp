#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/BoardTestContext.h"

// Whole levels played through the pointer, from start-up to the completion report.
namespace magbeads::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// Where the player's finger goes down to drag the tube: lower half, clear of the buttons.
constexpr Vec2 kDragPress{621, 900};

// One move of the script: pick the kind of button `button`, lift beads of that kind from
// compartment `from` and carry them to compartment `to`.
struct Move {
    int button;
    int from;
    int to;
};

class Player {
public:
    explicit Player(BoardTestContext& ctx) : ctx_(ctx) {}

    void TapButton(int i) {
        ctx_.Press(ButtonCentre(i));
        ctx_.Release();
    }

    void Play(const Move& m) {
        TapButton(m.button);
        ctx_.Press(kDragPress);
        const Vec3 from = ctx_.HomeCentre(static_cast<size_t>(m.from));
        const Vec3 to = ctx_.HomeCentre(static_cast<size_t>(m.to));
        // Over the compartment in three rows, so that the suction volume passes every bead.
        const Vec2 size = ctx_.HomeSize(static_cast<size_t>(m.from));
        const float dx = 0.32f * size.x, dz = 0.3f * size.y;
        const Vec2 path[] = {{-dx, -dz}, {dx, -dz}, {dx, 0}, {-dx, 0}, {-dx, dz}, {dx, dz}};
        for (Vec2 p : path)
            ctx_.DragTubeTo(from.x + p.x, from.z + p.y);
        ctx_.RunFor(0.8f);  // the last ones locked
        ctx_.DragTubeTo(to.x, to.z);
        ctx_.RunFor(0.3f);
        ctx_.Release();
        ctx_.RunFor(0.7f);
    }

private:
    Vec2 ButtonCentre(int i) const {
        // The canvas matches the reference screen: canvas units are pixels.
        return ctx_.buttons[static_cast<size_t>(i)]
            ->GetObject()
            .GetComponent<engine::RectTransform>()
            ->WorldRect()
            .Center();
    }
    BoardTestContext& ctx_;
};

bool Won(BoardTestContext& ctx) {
    return !ctx.Logged("LevelCompleted").empty();
}

TEST(BoardPlayTest, AScriptedFingerWinsASmallLevelOfTwoColoursAndItIsReported) {
    BoardSceneOptions options;
    options.realFlow = true;
    options.ballCount = 5;  // six beads
    BoardTestContext ctx(options);

    // Start-up, level load, beads falling, play enabled.
    ASSERT_TRUE(ctx.RunUntil([&] { return ctx.gm->gameInProgress; }, 5));
    ASSERT_EQ(ctx.gm->balls.size(), 6u);
    ctx.RunFor(0.6f);  // the tube has dropped in

    const std::vector<Move> script = {{1, 0, 1}, {0, 1, 0}};
    Player player(ctx);
    player.TapButton(0);  // the first tap starts the level
    ASSERT_TRUE(ctx.gm->userTapped);
    const double start = ctx.scene.time.time;
    for (int pass = 0; pass < 4 && ctx.gm->totalBallsHome < 6; ++pass) {
        for (const Move& m : script)
            player.Play(m);
    }
    EXPECT_EQ(ctx.gm->totalBallsHome, 6);
    ASSERT_TRUE(ctx.RunUntil([&] { return Won(ctx); }, 2));
    EXPECT_LT(ctx.scene.time.time - start, 30) << "won within 30 s of play";

    const auto started = ctx.Logged("LevelStarted");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["level"], 1);
    const auto completed = ctx.Logged("LevelCompleted");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0]["level"], 1);
    EXPECT_FALSE(completed[0].contains("name"));
    std::vector<std::string> callbacks;
    for (const auto& e : ctx.Logged("Callback"))
        callbacks.push_back(e["name"]);
    EXPECT_NE(std::find(callbacks.begin(), callbacks.end(), "PublisherLevelStarted"),
              callbacks.end());
    ctx.Frames(2);
    callbacks.clear();
    for (const auto& e : ctx.Logged("Callback"))
        callbacks.push_back(e["name"]);
    EXPECT_NE(std::find(callbacks.begin(), callbacks.end(), "PublisherGameComplete"),
              callbacks.end());
    EXPECT_TRUE(ctx.celebration->ActiveSelf());
    EXPECT_FLOAT_EQ(ctx.progressFill->fillAmount, 1);
    EXPECT_EQ(ctx.Home(0).TextCount->text, "100%");
    EXPECT_EQ(ctx.Home(1).TextCount->text, "100%");
}

}  // namespace
}  // namespace magbeads::test
