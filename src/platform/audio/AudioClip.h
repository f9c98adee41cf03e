#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Sample rate of every clip and of the mixed output, in frames per second.
inline constexpr int kAudioSampleRate = 48000;

/// A named, immutable sound: mono float PCM at kAudioSampleRate, samples in [-1, 1]. A clip may
/// be made from a recipe that computes its samples the first time they are read, so that a run
/// that never mixes sound (headless, tests) does not pay for them. Read it from one thread.
class AudioClip {
public:
    /// Computes a clip's samples.
    using Maker = std::function<std::vector<float>()>;

    /// Takes the samples as they are; values outside [-1, 1] are kept and show in Peak().
    AudioClip(std::string name, std::vector<float> samples);
    /// A clip whose samples `make` computes once, when they are first read.
    AudioClip(std::string name, Maker make);

    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] std::span<const float> Samples() const { return Made(); }
    /// Number of sample frames.
    [[nodiscard]] std::size_t FrameCount() const { return Made().size(); }
    /// Length at a playback rate of 1, in seconds.
    [[nodiscard]] double LengthSeconds() const;
    /// Largest absolute sample value.
    [[nodiscard]] float Peak() const;
    /// Root mean square of all samples; 0 for an empty clip.
    [[nodiscard]] float Rms() const;
    /// Whether the samples have been computed (always, for a clip given its samples).
    [[nodiscard]] bool IsMade() const { return !make; }

private:
    const std::vector<float>& Made() const;

    std::string name;
    mutable std::vector<float> samples;
    mutable Maker make;  // empty once the samples exist
};

}  // namespace engine
