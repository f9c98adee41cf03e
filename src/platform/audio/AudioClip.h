#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Sample rate of every clip and of the mixed output, in frames per second.
inline constexpr int kAudioSampleRate = 48000;

/// A named, immutable sound: mono float PCM at kAudioSampleRate, samples in [-1, 1].
class AudioClip {
public:
    /// Takes the samples as they are; values outside [-1, 1] are kept and show in Peak().
    AudioClip(std::string name, std::vector<float> samples);

    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] std::span<const float> Samples() const { return samples; }
    /// Number of sample frames.
    [[nodiscard]] std::size_t FrameCount() const { return samples.size(); }
    /// Length at a playback rate of 1, in seconds.
    [[nodiscard]] double LengthSeconds() const;
    /// Largest absolute sample value.
    [[nodiscard]] float Peak() const;
    /// Root mean square of all samples; 0 for an empty clip.
    [[nodiscard]] float Rms() const;

private:
    std::string name;
    std::vector<float> samples;
};

}  // namespace engine
