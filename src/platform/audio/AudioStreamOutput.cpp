#include "platform/audio/AudioStreamOutput.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// Frames over which the limiter turns down a pile-up: about a millisecond, close to the attack
/// of the clips that start it.
constexpr std::size_t kLimiterAttackFrames = 48;

}  // namespace

AudioStreamOutput::AudioStreamOutput(AudioStreamSettings settings_)
    : settings(settings_),
      queue(std::max<std::size_t>(settings_.queueCapacity, 1) + 1),
      bank(settings_.voiceLimit) {
    settings.masterGain = std::clamp(settings.masterGain, 0.0f, 1.0f);
}

void AudioStreamOutput::Play(const AudioClip& clip, float pitch, float volume) {
    if (muted.load(std::memory_order_relaxed) || clip.FrameCount() == 0) {
        return;
    }
    AudioPlayLevels levels = SanitizeAudioPlayLevels(pitch, volume);
    std::size_t tail = queueTail.load(std::memory_order_relaxed);
    std::size_t next = (tail + 1) % queue.size();
    if (next == queueHead.load(std::memory_order_acquire)) {
        ++droppedPlays;
        return;
    }
    queue[tail] = PlayRequest{clip.Samples(), levels.pitch, levels.volume};
    queueTail.store(next, std::memory_order_release);
}

void AudioStreamOutput::SetMuted(bool muted_) {
    muted.store(muted_, std::memory_order_relaxed);
}

bool AudioStreamOutput::IsMuted() const {
    return muted.load(std::memory_order_relaxed);
}

void AudioStreamOutput::Render(std::span<float> out) {
    bool silent = muted.load(std::memory_order_relaxed);
    if (!silent && bank.ActiveCount() == 0) {
        gain = 1;  // nothing is sounding, so there is no level to ramp up from
    }
    StartQueuedPlays(silent);
    std::fill(out.begin(), out.end(), 0.0f);
    bank.Mix(out);
    ApplyGain(out, silent ? 0.0f : 1.0f);
    if (silent && gain == 0.0f) {
        bank.StopAll();
    }
    Limit(out);
    SoftClipAudio(out);
}

void AudioStreamOutput::StartQueuedPlays(bool discard) {
    std::size_t head = queueHead.load(std::memory_order_relaxed);
    std::size_t tail = queueTail.load(std::memory_order_acquire);
    for (; head != tail; head = (head + 1) % queue.size()) {
        const PlayRequest& request = queue[head];
        if (!discard) {
            bank.Start(request.samples, request.pitch, request.volume);
        }
    }
    queueHead.store(head, std::memory_order_release);
}

void AudioStreamOutput::ApplyGain(std::span<float> out, float target) {
    float step = 1.0f / std::max(1.0f, settings.muteFadeSeconds * kAudioSampleRate);
    for (float& sample : out) {
        gain = gain < target ? std::min(target, gain + step) : std::max(target, gain - step);
        sample *= gain * settings.masterGain;
    }
}

void AudioStreamOutput::Limit(std::span<float> out) {
    if (out.empty()) {
        return;
    }
    float peak = 0;
    for (float sample : out) {
        peak = std::max(peak, std::abs(sample));
    }
    float wanted = peak > kSoftClipKnee ? kSoftClipKnee / peak : 1.0f;
    float next = wanted;
    if (wanted > limiterGain) {
        float blockSeconds = static_cast<float>(out.size()) / kAudioSampleRate;
        float hold = std::exp(-blockSeconds / std::max(settings.limiterReleaseSeconds, 1e-3f));
        next = wanted + (limiterGain - wanted) * hold;
    }
    if (next == 1.0f && limiterGain == 1.0f) {
        return;
    }
    // Glide from the last level to the new one, so that the gain never steps (a click): down
    // within the clips' own attack time, so little gets past, and up across the whole block.
    std::size_t glide =
        next < limiterGain ? std::min<std::size_t>(kLimiterAttackFrames, out.size()) : out.size();
    float step = (next - limiterGain) / static_cast<float>(glide);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] *= i < glide ? limiterGain + step * static_cast<float>(i + 1) : next;
    }
    limiterGain = next;
}

}  // namespace engine
