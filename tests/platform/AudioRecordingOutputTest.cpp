#include <gtest/gtest.h>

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
    EXPECT_EQ(output.Plays().size(), 1u);
}

TEST_F(RecordingAudioOutputTest, RecordsLevelsAsPlayedWhenAskedForOutOfRangeOnes) {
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
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(output.Plays()[i].pitch, cases[i].playedPitch);
        EXPECT_FLOAT_EQ(output.Plays()[i].volume, cases[i].playedVolume);
    }
}

}  // namespace
}  // namespace engine
