/*
 * Checks a rewarded-video card that counts down five seconds and ends either watched or closed
 * early. Begin starts the video, the clock or Press ends it, and Poll then hands over the outcome
 * once. The close button's rectangle is in canvas units, while presses and screen sizes are in
 * screen pixels, so the tests convert between them with the canvas scale. The last test puts the
 * same screen behind LocalSdks and reads the result from its call log.
 */
#include "platform/sdl/RewardedVideoScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "platform/sdk/LocalSdks.h"

namespace engine {
namespace {

// A screen on a clock the test moves by hand.
class RewardedVideoScreenTest : public ::testing::Test {
protected:
    // The lambda below returns the current value, so a change here moves the screen's clock at
    // once. Starting at 50 means elapsed time has to be counted from Begin, not from zero.
    double now = 50.0;
    RewardedVideoScreen screen{5.0, [this] { return now; }};

    std::vector<std::string> Texts(const RenderList& list) const {
        std::vector<std::string> texts;
        for (const CanvasItem& item : list.canvas)
            if (const auto* t = std::get_if<CanvasText>(&item))
                texts.push_back(t->text);
        return texts;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(RewardedVideoScreenTest, AVideoShowsUntilItsCountdownEndsAndIsThenWatched) {
    EXPECT_FALSE(screen.Showing());
    EXPECT_EQ(screen.Poll(), std::nullopt);

    screen.Begin("Get_200_Coins");
    EXPECT_EQ(screen.Placement(), "Get_200_Coins");
    now += 4.9;
    EXPECT_TRUE(screen.Showing());
    EXPECT_NEAR(screen.SecondsLeft(), 0.1, 1e-9);
    EXPECT_EQ(screen.Poll(), std::nullopt);

    // The clock reaches 55.0, exactly five seconds after Begin: the end itself already counts as
    // over.
    now += 0.1;
    EXPECT_FALSE(screen.Showing());
    EXPECT_EQ(screen.Poll(), RewardedVideoOutcome::Watched);
    EXPECT_EQ(screen.Poll(), std::nullopt) << "a video ends once";
}

TEST_F(RewardedVideoScreenTest, OnlyAPressOnTheCloseButtonEndsTheVideoEarly) {
    struct Case {
        const char* what;
        Vec2 screenSize;
        float canvasScale;
    };
    for (const Case& c :
         {Case{"reference screen", {1242, 2688}, 1.0f}, Case{"half-size screen", {621, 1344}, 0.5f},
          Case{"wide window", {2000, 2688}, 1.0f}}) {
        SCOPED_TRACE(c.what);
        screen.Begin("Gift");
        // CloseButton takes the canvas size, so the scale is divided out: 621 pixels at scale 0.5
        // are 1242 canvas units. The centre is multiplied by the scale to get back to screen
        // pixels.
        Rect close = RewardedVideoScreen::CloseButton(c.screenSize * (1.0f / c.canvasScale));
        Vec2 onClose = close.Center() * c.canvasScale;
        Vec2 middle = c.screenSize * 0.5f;
        // Twenty canvas units left of the button's edge, which is 10 screen pixels at scale 0.5.
        Vec2 besideClose = Vec2{close.x - 20, close.Center().y} * c.canvasScale;

        EXPECT_FALSE(screen.Press(middle, c.screenSize, c.canvasScale));
        EXPECT_FALSE(screen.Press(besideClose, c.screenSize, c.canvasScale));
        EXPECT_EQ(screen.Poll(), std::nullopt);

        now += 1.0;
        EXPECT_TRUE(screen.Press(onClose, c.screenSize, c.canvasScale));
        EXPECT_FALSE(screen.Showing()) << "the card goes at the press";
        EXPECT_EQ(screen.Poll(), RewardedVideoOutcome::ClosedEarly);
        EXPECT_FALSE(screen.Press(onClose, c.screenSize, c.canvasScale))
            << "no video shows any more";
    }
}

TEST_F(RewardedVideoScreenTest, TheCardCoversTheGameWithItsTitleCountdownAndCloseButton) {
    RenderList list;
    list.canvasScale = 0.5f;
    // This one item makes later counts meaningful: size 1 means no card, and the card must start
    // at index 1.
    list.canvas.emplace_back(CanvasText{});  // the game's own interface
    const Vec2 screenSize{621, 1344};
    screen.AppendTo(list, screenSize);
    EXPECT_EQ(list.canvas.size(), 1u) << "nothing is drawn while no video shows";

    screen.Begin("Gift");
    now += 2.1;
    screen.AppendTo(list, screenSize);
    ASSERT_GT(list.canvas.size(), 2u);
    const auto* card = std::get_if<CanvasImage>(&list.canvas[1]);
    ASSERT_NE(card, nullptr) << "the card is drawn first, right after the game";
    // The screen is 621 x 1344 pixels at scale 0.5, so covering it takes at least 1242 x 2688
    // canvas units.
    EXPECT_GE(card->size.x, 1242.0f);
    EXPECT_GE(card->size.y, 2688.0f);
    EXPECT_GT(card->color.a, 0.9f);
    auto texts = Texts(list);
    EXPECT_TRUE(Has(texts, "Rewarded video"));
    EXPECT_TRUE(Has(texts, "3")) << "2.9 seconds left reads 3";
    const auto* cross = std::get_if<CanvasImage>(&list.canvas.back());
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->sprite, "Icon:cross");
    // The picture must lie inside the rectangle that presses are tested against, or players would
    // press a cross that does nothing.
    Rect close = RewardedVideoScreen::CloseButton({1242, 2688});
    EXPECT_TRUE(close.Contains(cross->center));

    // 5.1 seconds have passed since Begin. Cutting the list back to the game's item first lets the
    // size show whether AppendTo adds anything.
    now += 3.0;
    list.canvas.resize(1);
    screen.AppendTo(list, screenSize);
    EXPECT_EQ(list.canvas.size(), 1u) << "the card goes when the countdown ends";
}

TEST_F(RewardedVideoScreenTest, ThroughTheSdkStandInsAClosedVideoIsClosedAndNotRewarded) {
    for (bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly ? "closed" : "watched");
        // Each pass has its own screen and SDKs, so the log counts start from nothing. The test
        // keeps a share of the screen to press it while the presenter uses it.
        auto shared = std::make_shared<RewardedVideoScreen>(5.0, [this] { return now; });
        LocalSdks sdks;
        sdks.SetRewardedVideoPresenter(RewardedVideoScreen::PresenterFor(shared));
        sdks.GetPublisher().Initialize();
        sdks.Pump(0);
        sdks.GetPublisher().ShowRewardedVideo("Gift");
        sdks.Pump(0.1);
        EXPECT_TRUE(shared->Showing());
        if (closeEarly) {
            Vec2 at = RewardedVideoScreen::CloseButton({1242, 2688}).Center();
            ASSERT_TRUE(shared->Press(at, {1242, 2688}, 1.0f));
        } else {
            // The countdown follows this clock and not the times given to Pump, so pumping alone
            // would not finish the video.
            now += 5.0;
        }
        sdks.Pump(0.2);
        sdks.Pump(0.3);
        EXPECT_FALSE(sdks.IsShowingRewardedVideo());
        int rewarded = 0, closed = 0;
        for (const auto& e : sdks.LogEntries()) {
            // Each comparison adds 0 or 1. A watched video logs both a reward and a close, an
            // early close only the latter.
            rewarded += e["call"] == "RewardedVideoRewarded";
            closed += e["call"] == "RewardedVideoClosed";
        }
        EXPECT_EQ(rewarded, closeEarly ? 0 : 1);
        EXPECT_EQ(closed, 1);
    }
}

}  // namespace
}  // namespace engine
