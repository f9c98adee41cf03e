/*
 * Checks the audio output that keeps a list of plays. A test sets the scene time, plays clips and
 * reads the records back, each stamped with the time last set. The cases cover muting, the
 * limiting of pitch and volume before they are recorded, and the bounded storage that holds the
 * latest plays while a separate count goes on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/audio/RecordingAudioOutput.h"

namespace engine {
namespace {

class RecordingAudioOutputTest : public ::testing::Test {
protected:
    AudioClip knock{"wood_knock_1", std::vector<float>(48, 0.5f)};
    AudioClip suck{"suction", std::vector<float>(48, 0.5f)};
    RecordingAudioOutput output;
};

TEST_F(RecordingAudioOutputTest, RecordsEachPlayWithClipPitchVolumeAndSceneTime) {
    output.SetTime(1.5);
    output.Play(knock, 0.85f, 0.5f);
    // No SetTime in between, so this record must carry the same 1.5 as the first.
    output.Play(knock, 1.15f, 1.0f);  // overlaps the first
    output.SetTime(2.25);
    output.Play(suck, 1.0f, 0.0f);  // a silent knock is still a play

    const std::vector<AudioPlayRecord>& plays = output.Plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "wood_knock_1");
    EXPECT_FLOAT_EQ(plays[0].pitch, 0.85f);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_DOUBLE_EQ(plays[0].time, 1.5);
    EXPECT_FLOAT_EQ(plays[1].pitch, 1.15f);
    EXPECT_DOUBLE_EQ(plays[1].time, 1.5);
    EXPECT_EQ(plays[2].clip, "suction");
    EXPECT_FLOAT_EQ(plays[2].volume, 0.0f);
    EXPECT_DOUBLE_EQ(plays[2].time, 2.25);

    output.Clear();
    EXPECT_TRUE(output.Plays().empty());
}

TEST_F(RecordingAudioOutputTest, PlaysNothingWhileMutedAndAgainAtOnceWhenUnmuted) {
    output.SetMuted(true);
    EXPECT_TRUE(output.IsMuted());
    output.Play(suck, 1.0f, 1.0f);
    EXPECT_TRUE(output.Plays().empty());

    output.SetMuted(false);
    output.Play(suck, 1.0f, 1.0f);
    // One, not two: the play made while muted is dropped, not held back until the sound returns.
    EXPECT_EQ(output.Plays().size(), 1u);
}

TEST_F(RecordingAudioOutputTest, RecordsLevelsAsPlayedWhenAskedForOutOfRangeOnes) {
    // NaN fails every ordered comparison, so a plain clamp need not catch it; the last case
    // expects the neutral pitch 1 and silence.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float pitch, volume, playedPitch, playedVolume;
    };
    const Case cases[] = {
        {1.2f, 0.7f, 1.2f, 0.7f},
        {100.0f, 2.0f, kMaxAudioPitch, 1.0f},
        {-1.0f, -0.5f, kMinAudioPitch, 0.0f},
        {0.0f, 1.0f, kMinAudioPitch, 1.0f},
        {nan, nan, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        output.Play(knock, c.pitch, c.volume);
    }
    ASSERT_EQ(output.Plays().size(), std::size(cases));
    // One output takes all the cases in order, so record i belongs to case i.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(output.Plays()[i].pitch, cases[i].playedPitch);
        EXPECT_FLOAT_EQ(output.Plays()[i].volume, cases[i].playedVolume);
    }
}

TEST_F(RecordingAudioOutputTest, KeepsTheLatestPlaysInStorageTakenUpFrontAndCountsEveryOne) {
    RecordingAudioOutput bounded(4);
    // Taken before the first play, so the pointer comparison below also fails if the storage is
    // allocated only when plays arrive.
    const AudioPlayRecord* storage = bounded.Plays().data();
    for (int i = 0; i < 50; ++i) {
        bounded.SetTime(i);
        bounded.Play(knock, 1.0f, 1.0f);
        const std::vector<AudioPlayRecord>& plays = bounded.Plays();
        // At least the latest four plays must be there, or all of them while fewer were made; up
        // to eight may be, which leaves room to discard old ones in batches.
        ASSERT_GE(plays.size(), std::min<std::size_t>(static_cast<std::size_t>(i) + 1, 4)) << i;
        ASSERT_LE(plays.size(), 8u) << i;
        ASSERT_EQ(plays.data(), storage) << "a long run never outgrows the storage: " << i;
        // Times rise by one per play, so the last record is at i. With i = 9 and six records, the
        // first must be at 9 - 5 = 4.
        for (std::size_t k = 0; k < plays.size(); ++k)  // the latest ones, oldest first
            ASSERT_DOUBLE_EQ(plays[k].time, i - static_cast<double>(plays.size() - 1 - k)) << i;
    }
    EXPECT_EQ(bounded.PlayCount(), 50u);

    bounded.Clear();
    EXPECT_EQ(bounded.PlayCount(), 0u);
    EXPECT_TRUE(bounded.Plays().empty());
}

}  // namespace
}  // namespace engine
