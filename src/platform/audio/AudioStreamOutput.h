#pragma once

#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioVoiceBank.h"

namespace engine {

/// Limits and levels of a streaming mix.
struct AudioStreamSettings {
    /// Most plays that sound at once; the oldest gives way to a new one.
    std::size_t voiceLimit = 32;
    /// Most plays waiting between two renders; more are dropped and counted.
    std::size_t queueCapacity = 256;
    /// Gain on the sum before soft clipping, 0..1; leaves headroom for overlapping knocks.
    float masterGain = 0.8f;
    /// Time the mix takes to fall silent when muted, in seconds.
    float muteFadeSeconds = 0.01f;
    /// Time the limiter takes to give back most (1 - 1/e) of its gain after a loud pile-up, in
    /// seconds.
    float limiterReleaseSeconds = 0.15f;
};

/// An output that mixes overlapping one-shots into a stream on demand. A limiter turns a pile-up
/// of knocks down smoothly and a soft clipper catches what gets past it. Play and SetMuted come
/// from the main thread, Render from the sound device's thread; the two meet in a lock-free
/// queue, and Render allocates nothing and never waits.
class AudioStreamOutput final : public AudioMixer {
public:
    explicit AudioStreamOutput(AudioStreamSettings settings = {});

    void Play(const AudioClip& clip, float pitch, float volume) override;
    void SetMuted(bool muted) override;
    [[nodiscard]] bool IsMuted() const override;
    /// A live mix has no use for scene time.
    void SetTime(double) override {}

    /// Fills `out` with the next mono frames at kAudioSampleRate: starts the plays queued since
    /// the last call, then mixes, applies the master gain and soft-clips.
    void Render(std::span<float> out);
    /// Plays lost because the queue was full; read on the main thread.
    [[nodiscard]] std::size_t DroppedPlays() const { return droppedPlays; }
    /// Voices sounding after the last Render; read on the thread that renders.
    [[nodiscard]] std::size_t ActiveVoices() const { return bank.ActiveCount(); }

private:
    struct PlayRequest {
        std::span<const float> samples;
        float pitch = 1;
        float volume = 0;
    };

    void StartQueuedPlays(bool discard);
    void ApplyGain(std::span<float> out, float target);
    void Limit(std::span<float> out);

    AudioStreamSettings settings;
    std::vector<PlayRequest> queue;
    std::atomic<std::size_t> queueHead{0};  // next request to start; written by Render
    std::atomic<std::size_t> queueTail{0};  // next free slot; written by Play
    std::atomic<bool> muted{false};
    std::size_t droppedPlays = 0;
    AudioVoiceBank bank;
    float gain = 1;         // current mute ramp level, owned by Render
    float limiterGain = 1;  // current limiter level, owned by Render
};

}  // namespace engine
