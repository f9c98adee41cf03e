/*
 * Checks the mixing output without a device by calling Render directly, as a device callback
 * would. Play only queues; the next Render turns queued plays into voices and mixes them, so the
 * tests read voice counts after rendering. Clips are constant levels, which makes the expected
 * sums easy to work out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioStreamOutput.h"

namespace engine {
namespace {

float PeakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

class AudioStreamOutputTest : public ::testing::Test {
protected:
    static AudioStreamSettings Settings() {
        AudioStreamSettings settings;
        settings.voiceLimit = 4;
        settings.queueCapacity = 8;
        // Unit gain, so that the expected output is simply clip level times play volume.
        settings.masterGain = 1.0f;
        return settings;
    }

    std::vector<float> Render(std::size_t frames) {
        std::vector<float> out(frames, 1.0f);  // stale data that Render must overwrite
        output.Render(out);
        return out;
    }

    AudioClip tone{"tone", std::vector<float>(4800, 0.25f)};  // 0.1 s
    AudioStreamOutput output{Settings()};
};

TEST_F(AudioStreamOutputTest, MixesQueuedPlaysWithTheirVolumeAndNothingElse) {
    EXPECT_EQ(Render(16), std::vector<float>(16, 0.0f));

    output.Play(tone, 1.0f, 1.0f);
    output.Play(tone, 1.0f, 0.5f);
    std::vector<float> out = Render(16);
    for (float s : out) {
        // 0.25 * 1 + 0.25 * 0.5 = 0.375.
        EXPECT_FLOAT_EQ(s, 0.375f);
    }
}

TEST_F(AudioStreamOutputTest, MutingFadesWhatPlaysToSilenceAndIgnoresNewPlays) {
    output.Play(tone, 1.0f, 1.0f);
    Render(16);
    output.SetMuted(true);
    output.Play(tone, 1.0f, 1.0f);

    std::vector<float> fade = Render(960);  // 20 ms, longer than the fade
    EXPECT_LT(fade.back(), 1e-6f);
    EXPECT_LE(fade[10], fade[0]);
    EXPECT_EQ(output.ActiveVoices(), 0u);
    EXPECT_EQ(PeakOf(Render(256)), 0.0f);
}

TEST_F(AudioStreamOutputTest, APlayAfterUnmutingSoundsAtFullLevelAtOnce) {
    output.SetMuted(true);
    // Lets the fade run out first, so the play after unmuting has to start at full level rather
    // than partway up a ramp.
    Render(960);
    output.SetMuted(false);
    output.Play(tone, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(Render(4)[0], 0.25f);
}

TEST_F(AudioStreamOutputTest, KeepsToItsVoiceLimitAndCountsPlaysBeyondItsQueue) {
    // No Render runs in between, so the queue is not emptied: eight of the ten plays fit and two
    // are dropped. Rendering then leaves four voices, the limit.
    for (int i = 0; i < 10; ++i) {
        output.Play(tone, 1.0f, 1.0f);
    }
    EXPECT_EQ(output.DroppedPlays(), 2u);
    Render(16);
    EXPECT_EQ(output.ActiveVoices(), 4u);
}

TEST_F(AudioStreamOutputTest, TurnsAPileUpDownSmoothlyBelowFullScaleAndRecoversAfterIt) {
    AudioClip loud{"loud", std::vector<float>(4800, 0.5f)};
    for (int i = 0; i < 4; ++i) {
        output.Play(loud, 1.0f, 1.0f);  // sums to twice full scale
    }
    std::vector<float> first = Render(512);
    std::vector<float> second = Render(512);
    EXPECT_LE(PeakOf(first), 1.0f);
    // The second block is held to the knee rather than to full scale, so by then the gain must
    // have come down far enough that soft clipping has nothing to bend.
    EXPECT_LE(PeakOf(second), kSoftClipKnee + 1e-6f);
    for (std::size_t i = 1; i < first.size(); ++i) {
        ASSERT_LT(std::abs(first[i] - first[i - 1]), 0.05f) << "gain steps at " << i;
    }

    // 94 * 512 = 48128 frames, about a second at 48 kHz, for the gain to return to within 0.001 of
    // normal.
    for (int block = 0; block < 94; ++block) {
        Render(512);  // in device-sized buffers: the pile-up ends, then a second of silence
    }
    output.Play(tone, 1.0f, 1.0f);
    EXPECT_NEAR(Render(4)[0], 0.25f, 1e-3f);
}

TEST_F(AudioStreamOutputTest, PitchShortensThePlay) {
    output.Play(tone, 2.0f, 1.0f);
    // At pitch 2 the 4800 frames are used up in exactly 2400 output frames; at pitch 1 the same
    // render leaves half the clip, so the voice stays active.
    Render(2400);
    EXPECT_EQ(output.ActiveVoices(), 0u);
    output.Play(tone, 1.0f, 1.0f);
    Render(2400);
    EXPECT_EQ(output.ActiveVoices(), 1u);
}

}  // namespace
}  // namespace engine
