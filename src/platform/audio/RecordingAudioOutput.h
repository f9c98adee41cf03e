#pragma once

#include <cstddef>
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

/// An output that mixes into nothing and keeps a list of the latest plays and how they were
/// played: the sound of headless runs and tests. The list has a fixed bound, taken up front, so
/// a run of any length keeps the same memory.
class RecordingAudioOutput final : public AudioMixer {
public:
    /// How many of the latest plays are kept unless asked otherwise.
    static constexpr std::size_t kDefaultKept = 1024;

    /// Keeps at least the latest `kept` plays (at least one), and never more than twice that.
    explicit RecordingAudioOutput(std::size_t kept = kDefaultKept);

    void Play(const AudioClip& clip, float pitch, float volume) override;
    void SetMuted(bool muted_) override { muted = muted_; }
    [[nodiscard]] bool IsMuted() const override { return muted; }
    void SetTime(double seconds) override { time = seconds; }

    /// The plays since the start or the last Clear, oldest first: all of them while there are
    /// no more than the number kept, else at least that many of the latest.
    [[nodiscard]] const std::vector<AudioPlayRecord>& Plays() const { return plays; }
    /// How many plays there were since the start or the last Clear, kept or not.
    [[nodiscard]] std::size_t PlayCount() const { return playCount; }
    /// Forgets the recorded plays.
    void Clear();

private:
    std::vector<AudioPlayRecord> plays;
    std::size_t kept;
    std::size_t playCount = 0;
    double time = 0;
    bool muted = false;
};

}  // namespace engine
