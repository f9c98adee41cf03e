#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Biquad.h"

namespace engine {

/// One exponentially decaying sine partial of a struck object.
struct SynthPartial {
    /// Frequency in hertz.
    float frequency = 440;
    /// Starting amplitude, relative to the other partials.
    float amplitude = 1;
    /// Time for the amplitude to fall to 1/e, in seconds.
    float decay = 0.1f;
};

/// A level over time: seconds since the start of a layer to a gain.
using SynthEnvelope = std::function<float(float seconds)>;
/// Retunes a filter for the given seconds since the start of a layer.
using SynthFilterSweep = std::function<void(Biquad& filter, float seconds)>;

/// A clip under construction: layers of partials, notes, sweeps and filtered noise are added
/// into a buffer of fixed length, then Finish shapes its ends and scales it to a chosen peak.
class SynthBuffer {
public:
    /// An empty (silent) buffer `seconds` long.
    explicit SynthBuffer(float seconds);

    /// Adds struck partials from `start` seconds, faded in over `attack` seconds.
    void AddPartials(float start, std::span<const SynthPartial> partials, float attack);
    /// Adds a soft mallet note at `start` seconds: harmonics whose upper ones die sooner.
    void AddNote(float start, float frequency, float amplitude, float decay);
    /// Adds a sine gliding exponentially from `fromHz` to `toHz` over `glide` seconds, shaped
    /// by `envelope`, from `start` seconds for `seconds`.
    void AddGlide(float start, float seconds, float fromHz, float toHz, float glide,
                  const SynthEnvelope& envelope);
    /// Adds white noise through a filter retuned by `sweep` and a low-pass at `softenAboveHz`
    /// that takes the hiss off, shaped by `envelope`, from `start` seconds for `seconds`; `seed`
    /// picks the noise, so the result repeats.
    void AddNoise(float start, float seconds, std::uint32_t seed, const SynthFilterSweep& sweep,
                  float softenAboveHz, const SynthEnvelope& envelope);
    /// The clip: faded out over its last milliseconds and scaled so its peak is `peak`.
    [[nodiscard]] AudioClip Finish(std::string name, float peak) &&;

private:
    [[nodiscard]] std::size_t FrameAt(float seconds) const;

    std::vector<float> samples;
};

/// A raised-cosine fade-in over `attack` seconds followed by a decay to 1/e every `decay`
/// seconds.
[[nodiscard]] SynthEnvelope StrikeEnvelope(float attack, float decay);
/// A smooth hump that rises from 0, peaks at `peakAt` (0..1) of `seconds` and falls back to 0.
[[nodiscard]] SynthEnvelope HumpEnvelope(float seconds, float peakAt);

}  // namespace engine
