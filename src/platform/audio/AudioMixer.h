#pragma once

#include "platform/audio/AudioClip.h"

namespace engine {

/// Lowest playback rate a play is given; slower asks are raised to it.
inline constexpr float kMinAudioPitch = 0.05f;
/// Highest playback rate a play is given; faster asks are lowered to it.
inline constexpr float kMaxAudioPitch = 8.0f;

/// Pitch and volume of one play as it will sound.
struct AudioPlayLevels {
    /// Playback rate: 1 plays the clip as made, 2 an octave up in half the time.
    float pitch = 1;
    /// Gain from 0 (silent) to 1 (as made).
    float volume = 1;
};

/// The levels a play is given for the asked ones: pitch limited to the supported rates (1 when
/// not a number), volume limited to 0..1 (0 when not a number).
[[nodiscard]] AudioPlayLevels SanitizeAudioPlayLevels(float pitch, float volume);

/// Where one-shot sounds go: a sound device, or a recorder in headless runs and tests.
/// Called from the engine's main thread only.
class AudioMixer {
public:
    virtual ~AudioMixer() = default;

    /// Starts one play of `clip` at `pitch` (playback rate, 1 = as made) and `volume` (0..1);
    /// it overlaps whatever is playing. Ignored while muted. The clip must outlive the play.
    virtual void Play(const AudioClip& clip, float pitch, float volume) = 0;
    /// Master mute, the game's sound switch: while set nothing new plays and what plays falls
    /// silent.
    virtual void SetMuted(bool muted) = 0;
    [[nodiscard]] virtual bool IsMuted() const = 0;
    /// The current scene time in seconds, stamped on recorded plays; the frame loop sets it.
    virtual void SetTime(double seconds) = 0;
};

}  // namespace engine
