/*
 * Checks the replay format from both ends. One fixed sample is encoded whole and also written live
 * through the recorder, and both results must parse back equal to it. Copies of the encoded bytes
 * are then cut or altered: a cut in the last record is tolerated, while a bad header, time step,
 * record kind or length is refused with a message. Playback is driven with invented clock values,
 * so it needs no real waiting, and the stored corpus goes through the same reader.
 */
#include "app/replay/Replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "app/replay/ReplayBytes.h"
#include "app/replay/ReplayPlayback.h"
#include "app/replay/ReplayRecorder.h"
#include "support/TempDir.h"

namespace magbeads {
namespace {

// The last SDK line matters to the truncation test: it is the final record of the encoded form, so
// losing one byte must cost that line and nothing else.
Replay Sample() {
    Replay r;
    r.header.gameVersion = "1.2.3";
    r.header.sceneHash = "00ff00ff00ff00ff";
    r.header.seed = 42;
    r.header.store = {{"CurrentLevel", 4}, {"EarnedCoins", -7}};
    r.header.rewardedVideoAvailable = false;
    r.header.remote = {{"Levels", "2"}};
    r.header.screenWidth = 621;
    r.header.screenHeight = 1344;
    r.header.maxSimSeconds = 12.5;
    ReplayFrame still{1.0f / 60, {}};
    ReplayFrame press{0.1f, {{10.5f, 20.25f}, true, false, true, {}}};
    press.input.touches.push_back({.fingerId = 3,
                                   .phase = engine::TouchPhase::Moved,
                                   .position = {1, 2},
                                   .deltaPosition = {-1, 0.5f}});
    r.frames = {still, press, still};
    r.reportLines = {R"({"L":1,"won":true,"wallMs":3.5})"};
    r.sdkLines = {R"({"t":0,"sdk":"publisher","call":"Initialize"})", "{}"};
    return r;
}

TEST(Replay, ARecordingReadsBackAsItWasWrittenWhetherRecordedLiveOrEncodedWhole) {
    const Replay r = Sample();
    std::string error;
    auto parsed = ParseReplay(EncodeReplay(r), &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, r);

    support::TempDir dir;
    const std::string path = dir.File("run.mbreplay");
    {
        auto rec = ReplayRecorder::Create(path, r.header, &error);
        ASSERT_NE(rec, nullptr) << error;
        rec->Frame(r.frames[0].seconds, r.frames[0].input);
        // Lines are mixed in between frames here, unlike in the whole encoding. The results still
        // compare equal because a Replay keeps frames, report lines and SDK lines in separate
        // lists, so just the order within each list counts.
        rec->SdkLine(r.sdkLines[0]);
        rec->Frame(r.frames[1].seconds, r.frames[1].input);
        rec->ReportLine(r.reportLines[0]);
        rec->SdkLine(r.sdkLines[1]);
        rec->Frame(r.frames[2].seconds, r.frames[2].input);
        EXPECT_TRUE(rec->Ok());
        // Nothing waits for the recorder to close: a crash now keeps every frame.
        auto live = ReadReplay(path, &error);
        ASSERT_TRUE(live) << error;
        EXPECT_EQ(*live, r);
    }
}

TEST(Replay, ARecordingCutShortByACrashKeepsTheRecordsBeforeTheCut) {
    const Replay r = Sample();
    std::string bytes = EncodeReplay(r);
    // Report and SDK lines follow the frames here: cut into the last SDK line.
    bytes.resize(bytes.size() - 1);
    std::string error;
    auto parsed = ParseReplay(bytes, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->frames, r.frames);
    EXPECT_EQ(parsed->sdkLines.size(), 1u);
}

TEST(Replay, DamagedOrHostileFilesAreRefusedWithTheReason) {
    const std::string good = EncodeReplay(Sample());
    // Offset of the first record after the header: the magic, four bytes of version, four bytes of
    // JSON length, then the JSON itself.
    const std::size_t firstRecord =
        kReplayMagic.size() + 8 + ReplayHeaderJson(Sample().header).size();
    auto withFrameSeconds = [&](float seconds) {
        Replay r = Sample();
        r.frames[0].seconds = seconds;
        return EncodeReplay(r);
    };
    // Writes the framing by hand with a correct length, so a refusal can come only from the JSON.
    auto withHeader = [&](const std::string& json) {
        ByteWriter w;
        w.Bytes(kReplayMagic);
        w.U32(kReplayFormatVersion);
        w.U32(static_cast<std::uint32_t>(json.size()));
        w.Bytes(json);
        return w.Take();
    };
    std::string otherVersion = good;
    // Overwrites the first version byte, which relies on the magic being eight bytes long.
    otherVersion[8] = 9;
    std::string unknownRecord = good;
    unknownRecord[firstRecord] = 'Z';
    std::string hugeLine = good.substr(0, firstRecord);
    {
        // Announces a report line of 67,108,864 bytes and supplies none of them. The length itself
        // must be refused, not treated as a record cut short, which would be accepted.
        ByteWriter w;
        w.U8(kReportRecord);
        w.U32(64u << 20);
        hugeLine += w.Take();
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* mentions;
    };
    const Case cases[] = {
        {.name = "empty", .bytes = "", .mentions = "not a magbeads replay"},
        {.name = "another file", .bytes = "PNG....", .mentions = "not a magbeads replay"},
        {.name = "another format", .bytes = otherVersion, .mentions = "replay format 9"},
        {.name = "header cut", .bytes = good.substr(0, 40), .mentions = "header"},
        {.name = "header not JSON", .bytes = withHeader("{oops"), .mentions = "damaged header"},
        {.name = "header missing a field",
         .bytes = withHeader(R"({"seed":1})"),
         .mentions = "damaged header"},
        {.name = "NaN time step",
         .bytes = withFrameSeconds(std::numeric_limits<float>::quiet_NaN()),
         .mentions = "impossible time step"},
        {.name = "negative time step", .bytes = withFrameSeconds(-1), .mentions = "impossible"},
        {.name = "unknown record", .bytes = unknownRecord, .mentions = "unknown record"},
        {.name = "line of 64 MiB", .bytes = hugeLine, .mentions = "longer than any"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseReplay(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayPlayback, StepsFramesAsTheWallClockMakesThemDuePausesStepsAndChangesSpeed) {
    Replay r;
    r.frames.assign(10, ReplayFrame{0.1f, {}});
    ReplayPlayback p(r);
    int played = 0;
    auto run = [&](double from, double to, PlaybackControls c = {}) {
        // Each end used below lies half a tick past the last call, so rounding in the summed t
        // cannot add or drop one.
        for (double t = from; t < to - 1e-9; t += 0.01) {
            if (p.Next(t, c) != nullptr)
                ++played;
            // Controls act on the first tick only; a togglePause left set would flip the pause on
            // each tick.
            c = {};
        }
    };
    run(0, 0.305);
    EXPECT_EQ(played, 3) << "a tenth of a second each at the recorded speed";
    run(0.305, 1.0, {.togglePause = true});
    EXPECT_EQ(played, 3) << "paused";
    EXPECT_NE(p.Next(1.0, {.step = true}), nullptr);
    EXPECT_EQ(p.Next(1.01, {}), nullptr) << "a step plays one frame and stays paused";
    // The stepped frame was fetched outside run, so the count is brought up to date by hand.
    played = 4;
    run(1.02, 1.325, {.togglePause = true, .faster = 1});
    EXPECT_EQ(p.Speed(), 2);
    EXPECT_EQ(played, 10) << "six frames due in 0.3 s at twice the speed";
    EXPECT_TRUE(p.Done());
    EXPECT_EQ(p.Next(2, {}), nullptr);
}

TEST(Replay, TheCheckedInCorpusIsReadOrRefusedWithAReason) {
    const std::filesystem::path corpus =
        std::filesystem::path(MAGBEADS_ASSETS) / ".." / "fuzz" / "corpus" / "replay";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::string error;
        auto replay = ReadReplay(entry.path().string(), &error);
        // Either outcome passes, but a refusal must carry a message.
        EXPECT_TRUE(replay || !error.empty()) << entry.path();
        ++files;
    }
    // Without this an empty directory would pass with nothing read.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace magbeads
