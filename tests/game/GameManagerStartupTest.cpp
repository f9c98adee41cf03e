/*
 * Exercises GameManager from scene wake-up to the first playable level, along with level-variant
 * parsing, the first-tap notification and Reset. The start-up tests build a StartupScene, adjust
 * saved values or the SDK configuration, call Begin and then step frames of 1/60 s. SDK
 * expectations come from the log kept by the scene's LocalSdks service, which Calls flattens into
 * strings. Timing expectations compare unscaled scene times returned by RunUntil, so they hold
 * only to within a couple of frames.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "GameTestContext.h"
#include "board/BeaconController.h"
#include "platform/ui/Text.h"

namespace magbeads::test {
namespace {

using Entry = engine::SdkLog::Entry;

const std::vector<Entry>& Log(GameTestContext& ctx) {
    return ctx.scene.GetService<engine::LocalSdks>()->LogEntries();
}

// Flattens each log entry to "sdk call", plus the event when there is one, e.g. "ads Subscribe
// RewardedVideoClosed" but plain "publisher Initialize". Other fields, such as "level" or "key",
// are dropped, so tests that need them read Log directly.
std::vector<std::string> Calls(GameTestContext& ctx) {
    std::vector<std::string> calls;
    for (const Entry& e : Log(ctx)) {
        std::string call = e["sdk"].get<std::string>() + " " + e["call"].get<std::string>();
        if (e.contains("event"))
            call += " " + e["event"].get<std::string>();
        calls.push_back(call);
    }
    return calls;
}

// Matches the whole flattened string, so a call logged with an event is counted only if `call`
// includes that event.
int CountCalls(GameTestContext& ctx, const std::string& call) {
    int n = 0;
    for (const std::string& c : Calls(ctx))
        n += c == call ? 1 : 0;
    return n;
}

// A scene with the interface pieces start-up touches.
struct StartupScene {
    GameTestContext ctx;
    engine::Text* tapText;

    explicit StartupScene(engine::SdkConfig sdk = {}) : ctx({1242, 2688}, std::move(sdk)) {
        GameManager& gm = *ctx.gm;
        ctx.AddPlayableScene(3);
        engine::Object* splash = ctx.scene.CreateObject("Splash");
        gm.SplashScreenPanel = splash->AddComponent<engine::RectTransform>();
        splash->AddComponent<engine::Image>();
        // Starts hidden so that a test finding it active knows start-up showed it.
        splash->SetActive(false);
        engine::Object* splashImage = ctx.scene.CreateObject("SplashImage", splash);
        gm.SplashScreenImage = splashImage->AddComponent<engine::Image>();
        engine::Object* skip = ctx.scene.CreateObject("Skip");
        gm.SkipButton = skip->AddComponent<engine::Image>();
        engine::Object* tap = ctx.scene.CreateObject("TapText");
        tapText = tap->AddComponent<engine::Text>();
        gm.TapToStartText = tapText;
        engine::Object* beacon = ctx.scene.CreateTemplate("Beacon");
        beacon->AddComponent<BeaconController>();
        gm.beaconPrefab = beacon;
        // These three switches hold the opposite of what start-up sets, so the test on preparing
        // the interface can see each one flip.
        gm.enableLastBeadShine = false;
        gm.enableSwirlOnComplete = true;
        gm.enableTransparentDividers = false;
    }
};

TEST(GameManagerStartup, SubscribesToTheSdksInOrderAndStartsThePublisherAtCreation) {
    StartupScene s;
    s.ctx.Begin();
    std::vector<std::string> expected{
        "ads Subscribe RewardedVideoClosed", "publisher Subscribe Ready",
        "publisher Subscribe RewardedVideoRewarded", "publisher Initialize"};
    // No frame has run yet, so the log must hold exactly these four calls; an extra or reordered
    // call fails the comparison.
    EXPECT_EQ(Calls(s.ctx), expected);
}

TEST(GameManagerStartup, ShowsTheSplashAndPreparesTheInterfaceAFifthOfASecondLater) {
    StartupScene s;
    GameManager& gm = *s.ctx.gm;
    s.ctx.Begin();
    s.ctx.Frames(1);
    EXPECT_TRUE(gm.SplashScreenPanel->GetObject().ActiveSelf());
    EXPECT_TRUE(gm.beacons.empty());

    // RunUntil's limit is an absolute scene time, not a duration, and it returns -1 on timeout,
    // which then fails the EXPECT_NEAR below.
    double prepared = s.ctx.RunUntil([&] { return !gm.beacons.empty(); }, 1);
    EXPECT_NEAR(prepared, 0.2, 2 * GameTestContext::kFrame);
    EXPECT_EQ(gm.beacons.size(), 3u);
    for (const auto& beacon : gm.beacons) {
        ASSERT_TRUE(beacon);
        EXPECT_FALSE(beacon->GetObject().ActiveSelf());
    }
    EXPECT_FALSE(gm.SkipButton->GetObject().ActiveSelf());
    EXPECT_EQ(s.ctx.scene.time.targetFrameRate, 60);
    EXPECT_FALSE(gm.enableHaptic) << "a fresh installation starts with vibration off";
    EXPECT_TRUE(gm.AudioActive()) << "and sound on";
    EXPECT_TRUE(gm.enableLastBeadShine) << "start-up overrides the scene's feature switches";
    EXPECT_FALSE(gm.enableSwirlOnComplete);
    EXPECT_TRUE(gm.enableTransparentDividers);
}

TEST(GameManagerStartup, ReadsSavedSwitchesComparingWithOne) {
    StartupScene s;
    // Saved before the scene wakes, so the values are in the store when start-up reads the
    // switches.
    s.ctx.Save(SavedKeys::EnableHaptic, 1);
    s.ctx.Save(SavedKeys::EnableAudio, 2);
    s.ctx.Begin();
    s.ctx.RunUntil([&] { return !s.ctx.gm->beacons.empty(); }, 1);
    EXPECT_TRUE(s.ctx.gm->enableHaptic);
    EXPECT_FALSE(s.ctx.gm->AudioActive()) << "a stored 2 reads as sound off";
}

TEST(GameManagerStartup, LoadsTheFirstLevelTwoSecondsAfterTheReadyEventThenFadesTheSplash) {
    StartupScene s;
    GameManager& gm = *s.ctx.gm;
    s.ctx.Begin();
    s.ctx.Frames(1);  // the ready event arrives with the first pump
    ASSERT_TRUE(gm.publisherApiInitialized);
    // Reference point for the two-second delay: the frame in which the ready event was delivered.
    double ready = s.ctx.scene.time.unscaledTime;
    EXPECT_EQ(gm.levelLoadCount, 0);

    double loaded = s.ctx.RunUntil([&] { return gm.levelLoadCount == 1; }, 5);
    EXPECT_NEAR(loaded - ready, 2.0, 2 * GameTestContext::kFrame);
    EXPECT_EQ(s.ctx.PlayedTag(), "levels/0");
    EXPECT_EQ(s.tapText->text, "Loading beads...");
    EXPECT_TRUE(gm.SplashScreenPanel->GetObject().ActiveSelf()) << "the level builds under it";

    double faded =
        s.ctx.RunUntil([&] { return !gm.SplashScreenPanel->GetObject().ActiveSelf(); }, loaded + 1);
    // Fade and play-enable are both measured from the load: the splash is gone after 0.25 s, while
    // play begins only at 1 s.
    EXPECT_NEAR(faded - loaded, 0.25, 2 * GameTestContext::kFrame);
    EXPECT_FLOAT_EQ(gm.SplashScreenImage->color.a, 0);
    EXPECT_FLOAT_EQ(gm.SplashScreenPanel->GetObject().GetComponent<engine::Image>()->color.a, 0);

    // The limit is `loaded + 2` because RunUntil compares against total scene time; a bare 2 would
    // already have passed and give -1.
    double enabled = s.ctx.RunUntil([&] { return gm.gameInProgress; }, loaded + 2);
    EXPECT_NEAR(enabled - loaded, 1.0, 2 * GameTestContext::kFrame);
    EXPECT_EQ(s.tapText->text, "Tap to Start");
    EXPECT_TRUE(gm.magTube->GetObject().ActiveSelf());
}

TEST(GameManagerStartup, DropsTheTubeInFromTenUnitsAboveWhenPlayIsEnabled) {
    StartupScene s;
    GameManager& gm = *s.ctx.gm;
    s.ctx.Begin();
    double loaded = s.ctx.RunUntil([&] { return gm.levelLoadCount == 1; }, 5);
    s.ctx.RunUntil([&] { return gm.gameInProgress; }, loaded + 2);
    engine::Transform& tube = gm.magTube->GetTransform();
    // AddTube rests the tube at y = 5, so a drop from ten above starts near 15; the bound of 14
    // leaves room for movement already made in this frame.
    EXPECT_GT(tube.Position().y, 14);
    s.ctx.Frames(40);
    // After 40 frames, about 0.67 s, the tube is back at its own height of 5, while x and z come
    // from the board's TubeStart at (1, 0, -3).
    EXPECT_NEAR(tube.Position().y, 5, 1e-4);
    EXPECT_NEAR(tube.Position().x, 1, 1e-4) << "parked at the board's tube start";
    EXPECT_NEAR(tube.Position().z, -3, 1e-4);
}

TEST(GameManagerStartup, RemoteLevelsValueSetsTheVariant) {
    engine::SdkConfig sdk;
    // The padding checks that the remote text is parsed with surrounding whitespace ignored.
    sdk.remoteValues["Levels"] = " 2 ";
    StartupScene s(sdk);
    s.ctx.Begin();
    s.ctx.Frames(1);
    EXPECT_EQ(s.ctx.gm->abTestAltLevelVariant, 2);
    const auto& log = Log(s.ctx);
    auto remote = std::find_if(log.begin(), log.end(),
                               [](const Entry& e) { return e["call"] == "RemoteConfig"; });
    // Must be an ASSERT: the next lines dereference `remote`, which is invalid at the end
    // iterator.
    ASSERT_NE(remote, log.end());
    EXPECT_EQ((*remote)["key"], "Levels");
    EXPECT_EQ((*remote)["default"], "0");
}

TEST(GameManagerStartup, ParsesTheRemoteLevelVariant) {
    struct Case {
        const char* text;
        std::optional<int> variant;
    };
    // An empty `{}` means the text is rejected. Outer whitespace and one sign are accepted, but
    // the rest must be entirely decimal digits that fit an int: "2147483647" parses, while
    // "2147483648" is one too large and yields no value instead of wrapping.
    const Case cases[] = {
        {"2", 2},
        {" 2 ", 2},
        {"+2", 2},
        {"\t7\n", 7},
        {"-3", -3},
        {"2.5", {}},
        {"two", {}},
        {"", {}},
        {"+", {}},
        {"1 2", {}},
        {"0x10", {}},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", {}},
        {"99999999999999999999", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::ParseLevelVariant(c.text), c.variant) << '"' << c.text << '"';
}

TEST(GameManagerStartup, FirstTapNotifiesEveryFrameUntilTheSdkAcknowledges) {
    StartupScene s;
    GameManager& gm = *s.ctx.gm;
    s.ctx.Begin();
    s.ctx.Save(SavedKeys::CurrentLevel, 2);
    // Loads directly instead of waiting for the delayed start-up load, so the saved level 2 is the
    // one in play.
    gm.LoadLevel();
    gm.FirstTap();
    gm.FirstTap();
    EXPECT_EQ(CountCalls(s.ctx, "publisher LevelStarted"), 2);
    // Two taps have sent two notifications, yet the flag stays false because the acknowledgement
    // arrives only when a frame runs; once it is set, the third tap sends nothing.
    EXPECT_FALSE(gm.userTapped);
    s.ctx.Frames(1);
    EXPECT_TRUE(gm.userTapped);
    gm.FirstTap();
    EXPECT_EQ(CountCalls(s.ctx, "publisher LevelStarted"), 2);
    for (const Entry& e : Log(s.ctx)) {
        if (e["call"] == "LevelStarted") {
            // The reported number is one above the saved value: saved 2 is sent as 3.
            EXPECT_EQ(e["level"], 3);
        }
    }
}

TEST(GameManagerStartup, ResetDestroysTheBeadsEmptiesTheListsAndResetsTheCompartments) {
    GameTestContext ctx;
    GameManager& gm = *ctx.gm;
    BoardController* board = ctx.AddBoard(2, 2);
    ctx.Begin();
    gm.board = board;
    gm.finalColorsInLevel = {BallColor::Red, BallColor::Green};
    gm.ballPrefab = gm.ballPrefabs[0];
    gm.numBalls = 3;
    gm.InstantiateBeads();
    ASSERT_EQ(gm.balls.size(), 4u);
    // A copied handle outlives the list entry, so it can show when the bead itself is destroyed
    // after `balls` has been emptied.
    engine::Handle<BallController> first = gm.balls[0];
    // A leftover count that only Reset can clear here, since no bead has been dropped home.
    board->homeCompartments[1]->ballsHomeCount = 5;

    gm.Reset();
    EXPECT_TRUE(gm.balls.empty());
    EXPECT_TRUE(gm.ballColorLists.empty());
    EXPECT_TRUE(gm.skinObjectLists.empty());
    EXPECT_EQ(board->homeCompartments[1]->ballsHomeCount, 0);
    EXPECT_TRUE(first) << "destruction waits for the end of the frame";
    ctx.Frames(1);
    EXPECT_FALSE(first);

    // A second call on already empty lists must be harmless.
    gm.Reset();  // with no beads
    EXPECT_TRUE(gm.balls.empty());
    EXPECT_TRUE(gm.ballColorLists.empty());
}

}  // namespace
}  // namespace magbeads::test
