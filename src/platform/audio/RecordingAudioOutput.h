#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace engine {

/// One recorded one-shot play.
struct AudioPlayRecord {
    /// Name of the clip played.
    std::string clip;
    /// Playback rate as played.
    float pitch = 1;
    /// Gain as played, 0..1.
    float volume = 1;
    /// Scene time of the play, in seconds.
    double time = 0;
};

/// An output that mixes into nothing and keeps a list of what was played and how: the sound of
/// headless runs and tests.
class RecordingAudioOutput final : public AudioMixer {
public:
    void Play(const AudioClip& clip, float pitch, float volume) override;
    void SetMuted(bool muted_) override { muted = muted_; }
    [[nodiscard]] bool IsMuted() const override { return muted; }
    void SetTime(double seconds) override { time = seconds; }

    /// Every play since the start or the last Clear, oldest first.
    [[nodiscard]] const std::vector<AudioPlayRecord>& Plays() const { return plays; }
    /// Forgets the recorded plays.
    void Clear() { plays.clear(); }

private:
    std::vector<AudioPlayRecord> plays;
    double time = 0;
    bool muted = false;
};

}  // namespace engine
