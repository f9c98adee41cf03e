#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// One playing one-shot: a clip read from a fractional position at a fixed rate.
struct AudioVoice {
    /// The clip's samples; not owned, must outlive the voice.
    std::span<const float> samples;
    /// Read position, in clip frames.
    double position = 0;
    /// Clip frames read per output frame: the pitch.
    float rate = 1;
    /// Gain applied to the clip, 0..1.
    float gain = 0;
    /// Whether the voice sounds; cleared when it reaches the clip's end.
    bool active = false;
    /// Start order, so that a full bank can give up its oldest voice.
    std::uint64_t serial = 0;
};

/// Samples within ±kSoftClipKnee pass a soft clipper unchanged.
inline constexpr float kSoftClipKnee = 0.8f;

/// Adds every active voice into `out` without clearing it, reading each clip at its rate with
/// linear interpolation, and advances the voices; a voice stops when it passes its clip's end.
void MixAudioVoices(std::span<AudioVoice> voices, std::span<float> out);

/// Bends samples beyond ±kSoftClipKnee smoothly towards ±1, so a loud sum never exceeds full
/// scale and never clicks the way a hard clip does.
void SoftClipAudio(std::span<float> out);

/// A fixed set of voices: starting one allocates nothing, so the audio thread may do it.
class AudioVoiceBank {
public:
    /// Makes room for `voiceLimit` voices at once (at least one).
    explicit AudioVoiceBank(std::size_t voiceLimit);

    /// Starts `samples` at `rate` and `gain`; when every voice is busy the oldest gives way.
    void Start(std::span<const float> samples, float rate, float gain);
    /// Adds the active voices into `out` and advances them.
    void Mix(std::span<float> out) { MixAudioVoices(voices, out); }
    /// Silences every voice at once.
    void StopAll();
    /// Number of voices sounding.
    [[nodiscard]] std::size_t ActiveCount() const;
    /// Most voices that sound at once.
    [[nodiscard]] std::size_t VoiceLimit() const { return voices.size(); }

private:
    std::vector<AudioVoice> voices;
    std::uint64_t nextSerial = 0;
};

}  // namespace engine
