/*
 * Resamples and sums one-shot voices into a mono block, and bends loud sums towards full scale.
 * Start fills a slot in a fixed array, mixing reads and advances the active slots, and a slot
 * whose position reaches its clip's end is free for a later Start. Mixing adds to what the block
 * holds, so a caller clears it first and soft-clips after the sum.
 */
#include "platform/audio/AudioVoiceBank.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// The clip's value between frames; silence past its last frame.
float SampleAt(std::span<const float> samples, double position) {
    // Needs a position below samples.size(), which MixVoice checks before each read. Position 2.25
    // gives index 2 and fraction 0.25: three quarters of frame 2 plus a quarter of frame 3.
    auto index = static_cast<std::size_t>(position);
    float fraction = static_cast<float>(position - static_cast<double>(index));
    float here = samples[index];
    float next = index + 1 < samples.size() ? samples[index + 1] : 0.0f;
    return here + (next - here) * fraction;
}

void MixVoice(AudioVoice& voice, std::span<float> out) {
    auto end = static_cast<double>(voice.samples.size());
    for (float& sample : out) {
        if (voice.position >= end) {
            voice.active = false;
            return;
        }
        sample += voice.gain * SampleAt(voice.samples, voice.position);
        voice.position += voice.rate;
    }
    // Frees a voice that ends exactly with the block, which ActiveCount would otherwise still
    // count until the next mix.
    if (voice.position >= end) {
        voice.active = false;
    }
}

}  // namespace

void MixAudioVoices(std::span<AudioVoice> voices, std::span<float> out) {
    for (AudioVoice& voice : voices) {
        if (voice.active) {
            MixVoice(voice, out);
        }
    }
}

void SoftClipAudio(std::span<float> out) {
    constexpr float headroom = 1.0f - kSoftClipKnee;
    for (float& sample : out) {
        float magnitude = std::abs(sample);
        if (magnitude > kSoftClipKnee) {
            // Meets the straight part at the knee with the same value and slope, so there is no
            // corner: 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95.
            float bent =
                kSoftClipKnee + headroom * std::tanh((magnitude - kSoftClipKnee) / headroom);
            sample = std::copysign(bent, sample);
        }
    }
}

AudioVoiceBank::AudioVoiceBank(std::size_t voiceLimit)
    : voices(std::max<std::size_t>(voiceLimit, 1)) {}

void AudioVoiceBank::Start(std::span<const float> samples, float rate, float gain) {
    // The negated comparisons refuse NaN too; a rate of 0 would never reach the clip's end and
    // would hold its slot.
    if (samples.empty() || !(rate > 0) || !(gain > 0)) {
        return;
    }
    auto free =
        std::find_if(voices.begin(), voices.end(), [](const AudioVoice& v) { return !v.active; });
    if (free == voices.end()) {
        free = std::min_element(
            voices.begin(), voices.end(),
            [](const AudioVoice& a, const AudioVoice& b) { return a.serial < b.serial; });
    }
    *free = AudioVoice{samples, 0.0, rate, gain, true, nextSerial++};
}

void AudioVoiceBank::StopAll() {
    for (AudioVoice& voice : voices) {
        voice.active = false;
    }
}

std::size_t AudioVoiceBank::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(voices.begin(), voices.end(), [](const AudioVoice& v) { return v.active; }));
}

}  // namespace engine
