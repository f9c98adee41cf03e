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

// One move of the script: pick the kind of button `button`, sweep compartment `from` to lift
// the beads of that kind and carry them to compartment `to`.
struct Move {
    int button;
    int from;
    int to;
};

// The script of one pass: every kind fetched from every other compartment.
std::vector<Move> OnePass(int kinds) {
    std::vector<Move> moves;
    for (int k = 0; k < kinds; ++k) {
        for (int from = 0; from < kinds; ++from) {
            if (from != k)
                moves.push_back({k, from, k});
        }
    }
    return moves;
}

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
        // Over the compartment in three rows, so that the suction volume passes every bead.
        const Vec3 from = ctx_.HomeCentre(static_cast<size_t>(m.from));
        const Vec2 size = ctx_.HomeSize(static_cast<size_t>(m.from));
        const float dx = 0.32f * size.x, dz = 0.3f * size.y;
        const Vec2 path[] = {{-dx, -dz}, {dx, -dz}, {dx, 0}, {-dx, 0}, {-dx, dz}, {dx, dz}};
        for (Vec2 p : path)
            ctx_.DragTubeTo(from.x + p.x, from.z + p.y);
        ctx_.RunFor(0.8f);  // the last ones locked
        const Vec3 to = ctx_.HomeCentre(static_cast<size_t>(m.to));
        ctx_.DragTubeTo(to.x, to.z);
        ctx_.RunFor(0.3f);
        ctx_.Release();
        ctx_.RunFor(0.7f);
    }

    // Goes for a bead lying outside every compartment (spilled at the drop, or fallen off the
    // board and brought back) and carries it home.
    void Fetch(const BallController& stray) {
        const auto& colours = ctx_.options.colours;
        const int kind = static_cast<int>(
            std::find(colours.begin(), colours.end(), stray.ballColor) - colours.begin());
        TapButton(kind);
        ctx_.Press(kDragPress);
        const Vec3 at = stray.GetTransform().Position();
        ctx_.DragTubeTo(at.x, at.z);
        ctx_.RunFor(1);
        const Vec3 to = ctx_.HomeCentre(static_cast<size_t>(kind));
        ctx_.DragTubeTo(to.x, to.z);
        ctx_.Release();
        ctx_.RunFor(0.7f);
    }

    // Plays passes over the compartments, then fetches the strays, until every bead is home;
    // at most `maxPasses` of each. Returns the passes played.
    int PlayUntilAllHome(int kinds, int maxPasses) {
        int passes = 0;
        while (passes < maxPasses && !AllHome()) {
            for (const Move& m : OnePass(kinds))
                Play(m);
            for (const auto& ball : ctx_.gm->balls) {
                if (!ball->isHome && !ball->isInAHomeCompartment && !ball->ballIsReturningToBoard)
                    Fetch(*ball);
            }
            ++passes;
        }
        return passes;
    }

    [[nodiscard]] bool AllHome() const {
        return ctx_.gm->totalBallsHome == static_cast<int>(ctx_.gm->balls.size());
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

    Player player(ctx);
    player.TapButton(0);  // the first tap starts the level
    ASSERT_TRUE(ctx.gm->userTapped);
    const double start = ctx.scene.time.time;
    player.PlayUntilAllHome(2, 4);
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
    for (size_t i = 0; i < 2; ++i) {
        if (ctx.Home(i).ballsHomeCount > 0) {
            EXPECT_EQ(ctx.Home(i).TextCount->text, "100%");
        }
    }
}

TEST(BoardPlayTest, AHundredBeadsOfThreeColoursAreSortedHomeByCarryingThemBetweenCompartments) {
    BoardSceneOptions options;
    options.realFlow = true;
    options.ballCount = 100;
    options.colours = {BallColor::Red, BallColor::Blue, BallColor::Green};
    BoardTestContext ctx(options);
    ASSERT_TRUE(ctx.RunUntil([&] { return ctx.gm->gameInProgress; }, 5));
    ctx.RunFor(0.6f);
    Player player(ctx);
    player.TapButton(0);
    const double start = ctx.scene.time.time;
    const int passes = player.PlayUntilAllHome(3, 3);
    EXPECT_TRUE(player.AllHome()) << ctx.gm->totalBallsHome << " of " << ctx.gm->balls.size();
    EXPECT_LE(passes, 2);
    EXPECT_LT(ctx.scene.time.time - start, 90);
    EXPECT_TRUE(ctx.RunUntil([&] { return Won(ctx); }, 2));
}

}  // namespace
}  // namespace magbeads::test
