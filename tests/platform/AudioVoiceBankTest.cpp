/*
 * Checks the voice mixing beneath the audio outputs: the free functions that add voices into a
 * buffer and soft-clip it, and the bank that manages a fixed number of voices. Mixing adds to what
 * the buffer holds and moves each voice on, so a voice's state carries from one call to the next.
 * The tests therefore set the buffer's starting contents themselves and reuse the same voices to
 * follow a clip across buffers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioVoiceBank.h"

namespace engine {
namespace {

/// A clip whose frame i holds i / 100, so the output shows where each voice read.
std::vector<float> Ramp(std::size_t frames) {
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<float>(i) / 100.0f;
    }
    return samples;
}

AudioVoice VoiceOf(const std::vector<float>& samples, float rate, float gain) {
    // Starts at position 0 and active; tests that need a silent voice clear the flag afterwards.
    return AudioVoice{samples, 0.0, rate, gain, true, 0};
}

TEST(MixAudioVoicesTest, AddsEveryActiveVoiceScaledByItsGainOntoWhatIsThere) {
    std::vector<float> ramp = Ramp(4);
    std::vector<float> flat(4, 0.5f);
    std::vector<AudioVoice> voices = {VoiceOf(ramp, 1, 1), VoiceOf(flat, 1, 0.5f),
                                      VoiceOf(flat, 1, 1)};
    voices[2].active = false;
    std::vector<float> out(4, 0.1f);

    MixAudioVoices(voices, out);

    for (std::size_t i = 0; i < out.size(); ++i) {
        // For frame 2: 0.1 already there + 0.02 from the ramp + 0.5 * 0.5 = 0.37. The inactive
        // voice would add another 0.5.
        EXPECT_FLOAT_EQ(out[i], 0.1f + ramp[i] + 0.25f) << i;
    }
}

TEST(MixAudioVoicesTest, PitchIsTheReadRateWithInterpolationBetweenFrames) {
    std::vector<float> ramp = Ramp(8);
    struct Case {
        float rate;
        std::vector<float> expected;
    };
    // At rate 1.5 the read positions are 0, 1.5, 3, 4.5, 6, 7.5 and 9. Position 7.5 lies halfway
    // between the last frame, 0.07, and the silence after it, giving 0.035; position 9 is past the
    // end and gives 0.
    const Case cases[] = {
        {2.0f, {0.00f, 0.02f, 0.04f, 0.06f, 0, 0}},  // an octave up: half as long
        {0.5f, {0.00f, 0.005f, 0.01f, 0.015f, 0.02f, 0.025f}},
        {1.5f, {0.00f, 0.015f, 0.03f, 0.045f, 0.06f, 0.035f, 0}},  // the last frame fades to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        std::vector<AudioVoice> voices = {VoiceOf(ramp, c.rate, 1)};
        std::vector<float> out(c.expected.size(), 0.0f);
        MixAudioVoices(voices, out);
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i], c.expected[i], 1e-6f) << i;
        }
    }
}

TEST(MixAudioVoicesTest, AVoiceEndsAtItsClipsEndAndContinuesAcrossBuffersUntilThen) {
    std::vector<float> ramp = Ramp(5);
    std::vector<AudioVoice> voices = {VoiceOf(ramp, 1, 1)};

    // Three of the five frames are read here, so the voice must resume at frame 3 in the next
    // buffer, give frames 3 and 4, and then go inactive.
    std::vector<float> first(3, 0.0f);
    MixAudioVoices(voices, first);
    EXPECT_TRUE(voices[0].active);
    EXPECT_FLOAT_EQ(first[2], 0.02f);

    std::vector<float> second(4, 0.0f);
    MixAudioVoices(voices, second);
    EXPECT_FLOAT_EQ(second[0], 0.03f);
    EXPECT_FLOAT_EQ(second[1], 0.04f);
    EXPECT_FLOAT_EQ(second[2], 0.0f);
    EXPECT_FALSE(voices[0].active);

    // A voice that has ended must add nothing when mixed again.
    std::vector<float> third(2, 0.0f);
    MixAudioVoices(voices, third);
    EXPECT_EQ(third, std::vector<float>(2, 0.0f));
}

TEST(SoftClipAudioTest, PassesQuietSamplesAndBendsLoudOnesBelowFullScaleKeepingOrderAndSign) {
    std::vector<float> in = {0.0f, 0.3f, -0.79f, 0.85f, 1.0f, 1.5f, -3.0f, 50.0f};
    std::vector<float> out = in;
    SoftClipAudio(out);
    for (std::size_t i = 0; i < in.size(); ++i) {
        SCOPED_TRACE(in[i]);
        // Up to the knee the samples must come through bit for bit, hence the exact comparison.
        if (std::abs(in[i]) <= kSoftClipKnee) {
            EXPECT_EQ(out[i], in[i]);
        } else {
            EXPECT_GT(std::abs(out[i]), kSoftClipKnee);
            EXPECT_LE(std::abs(out[i]), 1.0f);
            EXPECT_LE(std::abs(out[i]), std::abs(in[i]));
            EXPECT_EQ(std::signbit(out[i]), std::signbit(in[i]));
        }
    }
    // Strict order is asked only of 0.85, 1.0 and 1.5; the extreme inputs -3 and 50 are held to
    // the bounds above.
    EXPECT_LT(out[3], out[4]);
    EXPECT_LT(out[4], out[5]);
}

TEST(AudioVoiceBankTest, AFullBankGivesUpItsOldestVoice) {
    // Each pair of these levels has its own sum (0.3, 0.5 or 0.6), so one mixed sample tells which
    // two voices remain.
    std::vector<float> a(100, 0.1f), b(100, 0.2f), c(100, 0.4f);
    AudioVoiceBank bank(2);
    bank.Start(a, 1, 1);
    bank.Start(b, 1, 1);
    bank.Start(c, 1, 1);
    EXPECT_EQ(bank.ActiveCount(), 2u);

    std::vector<float> out(1, 0.0f);
    bank.Mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.6f);  // b and c; a gave way
}

TEST(AudioVoiceBankTest, IgnoresPlaysThatCouldNotSound) {
    std::vector<float> samples(10, 0.5f);
    AudioVoiceBank bank(4);
    // In turn: no samples, zero gain, a zero rate that would never advance, and a NaN rate. None
    // may take up a voice.
    bank.Start({}, 1, 1);
    bank.Start(samples, 1, 0);
    bank.Start(samples, 0, 1);
    bank.Start(samples, std::nanf(""), 1);
    EXPECT_EQ(bank.ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
