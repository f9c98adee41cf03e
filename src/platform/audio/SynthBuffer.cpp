/*
 * Builds sound clips by arithmetic alone. Each Add method sums a layer onto the same mono run of
 * samples, so layers may overlap and come in any order, and one that runs past the end is cut
 * there. Times in seconds become frame indices through FrameAt, and envelopes and filter sweeps
 * are called back with the time since their layer began. Finish comes last: it fades the tail,
 * scales the whole and moves the samples out into the clip.
 */
#include "platform/audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <utility>

namespace engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kAudioSampleRate);
/// Partials this close to the Nyquist frequency would fold back as harsh tones: left out.
constexpr float kHighestPartial = 0.45f * kRate;
/// The fade that ends every clip, so that no play stops with a click: a tenth of the clip,
/// from 8 ms up to 100 ms, in seconds.
float EndFadeSeconds(float clipSeconds) {
    // A clip of 0.5 s gets 50 ms; below 0.08 s the lower bound holds, above 1 s the upper.
    return std::clamp(0.1f * clipSeconds, 0.008f, 0.1f);
}

/// Frames between two retunings of a swept filter: often enough to sound continuous.
constexpr std::size_t kRetuneFrames = 8;

float RaisedCosine(float x) {
    return 0.5f - 0.5f * std::cos(kPi * std::clamp(x, 0.0f, 1.0f));
}

/// A small, fixed white-noise generator (xorshift), so that clips repeat exactly.
class NoiseGenerator {
public:
    // Xorshift never leaves a state of zero, so seed 0 is swapped for a fixed non-zero one.
    explicit NoiseGenerator(std::uint32_t seed) : state(seed != 0 ? seed : 0x9e3779b9u) {}
    /// The next sample, uniform in [-1, 1].
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state;
};

}  // namespace

SynthBuffer::SynthBuffer(float seconds)
    : samples(static_cast<std::size_t>(std::max(seconds, 0.0f) * kRate)) {}

std::size_t SynthBuffer::FrameAt(float seconds) const {
    // Capped at the buffer's length, so that the result can serve as a loop's end; a negative time
    // gives frame 0.
    return std::min(samples.size(), static_cast<std::size_t>(std::max(seconds, 0.0f) * kRate));
}

void SynthBuffer::AddPartials(float start, std::span<const SynthPartial> partials, float attack) {
    std::size_t first = FrameAt(start);
    for (const SynthPartial& p : partials) {
        // A decay of zero would divide by zero in the step below, and a negative one would make
        // the partial grow.
        if (p.frequency >= kHighestPartial || p.decay <= 0) {
            continue;
        }
        // A damped sine is a phasor turned and shrunk by the same step every frame.
        std::complex<double> phasor(p.amplitude, 0.0);
        // After `decay` seconds the steps multiply to a length of 1/e. The sine is the imaginary
        // part, which starts at 0, and doubles keep the error of many repeated products small.
        std::complex<double> step =
            std::polar(std::exp(-1.0 / (p.decay * kRate)), kTwoPi * p.frequency / kRate);
        std::size_t last = FrameAt(start + 10 * p.decay);  // e^-10: well below hearing
        for (std::size_t i = first; i < last; ++i) {
            float t = static_cast<float>(i - first) / kRate;
            // With `attack` 0 the test is false from the first frame, so nothing is divided by
            // zero.
            float fadeIn = t < attack ? RaisedCosine(t / attack) : 1.0f;
            samples[i] += fadeIn * static_cast<float>(phasor.imag());
            phasor *= step;
        }
    }
}

void SynthBuffer::AddNote(float start, float frequency, float amplitude, float decay) {
    // A 440 Hz note also sounds at 880, 1320 and 1760 Hz; overtones too high for the sample rate
    // are dropped one by one in AddPartials.
    const SynthPartial partials[] = {
        {frequency, amplitude, decay},
        {2 * frequency, 0.3f * amplitude, 0.45f * decay},
        {3 * frequency, 0.1f * amplitude, 0.25f * decay},
        {4 * frequency, 0.04f * amplitude, 0.15f * decay},
    };
    AddPartials(start, partials, 0.002f);
}

void SynthBuffer::AddGlide(float start, float seconds, float fromHz, float toHz, float glide,
                           const SynthEnvelope& envelope) {
    std::size_t first = FrameAt(start);
    std::size_t last = FrameAt(start + seconds);
    double phase = 0;
    for (std::size_t i = first; i < last; ++i) {
        float t = static_cast<float>(i - first) / kRate;
        float progress = glide > 0 ? std::min(t / glide, 1.0f) : 1.0f;
        // Equal times give equal ratios: from 200 to 800 Hz the halfway point is 400, not 500.
        // Both ends must be above zero.
        float hz = fromHz * std::pow(toHz / fromHz, progress);
        samples[i] += envelope(t) * static_cast<float>(std::sin(phase));
        // The phase is summed frame by frame, so a change of pitch bends the wave without a jump;
        // wrapping it keeps the sum small and precise.
        phase = std::fmod(phase + kTwoPi * hz / kRate, kTwoPi);
    }
}

void SynthBuffer::AddNoise(float start, float seconds, std::uint32_t seed,
                           const SynthFilterSweep& sweep, float softenAboveHz,
                           const SynthEnvelope& envelope) {
    std::size_t first = FrameAt(start);
    std::size_t last = FrameAt(start + seconds);
    NoiseGenerator noise(seed);
    Biquad filter;
    Biquad soften;
    soften.SetLowPass(softenAboveHz, 0.707f);
    for (std::size_t i = first; i < last; ++i) {
        float t = static_cast<float>(i - first) / kRate;
        // True on the layer's first frame too, so `sweep` tunes the filter before any noise passes
        // through it.
        if ((i - first) % kRetuneFrames == 0) {
            sweep(filter, t);
        }
        samples[i] += envelope(t) * soften.Process(filter.Process(noise.Next()));
    }
}

AudioClip SynthBuffer::Finish(std::string name, float peak) && {
    float seconds = static_cast<float>(samples.size()) / kRate;
    // The quarter limit matters for very short clips: 20 ms would get a fade of 8 ms, but keeps to
    // 5.
    std::size_t fade =
        std::min(samples.size() / 4, static_cast<std::size_t>(EndFadeSeconds(seconds) * kRate));
    for (std::size_t k = 0; k < fade; ++k) {
        // Counted back from the end: k = 0 is the last sample, which becomes exactly 0.
        samples[samples.size() - 1 - k] *=
            RaisedCosine(static_cast<float>(k) / static_cast<float>(fade));
    }
    // Measured after the fade, so that a peak lying in the tail counts only as loud as it is left.
    float loudest = 0;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // A silent buffer stays silent instead of being divided by zero.
    if (loudest > 0) {
        float scale = std::clamp(peak, 0.0f, 1.0f) / loudest;
        for (float& s : samples) {
            s *= scale;
        }
    }
    return AudioClip(std::move(name), std::move(samples));
}

SynthEnvelope StrikeEnvelope(float attack, float decay) {
    return [attack, decay](float t) {
        // The decay runs from t = 0, during the fade-in as well, so with an attack the level peaks
        // somewhat below 1.
        float fadeIn = attack > 0 ? RaisedCosine(t / attack) : 1.0f;
        return fadeIn * std::exp(-t / decay);
    };
}

SynthEnvelope HumpEnvelope(float seconds, float peakAt) {
    return [seconds, peakAt](float t) {
        float x = t / seconds;
        // Leaving out both ends also keeps the divisions below sound for `peakAt` 0 or 1, as the
        // branch that would divide by zero is then not reached. With 2 s and `peakAt` 0.25 the top
        // is at 0.5 s, and the level is a half at 0.25 s and at 1.25 s.
        if (x <= 0 || x >= 1) {
            return 0.0f;
        }
        return x < peakAt ? RaisedCosine(x / peakAt) : RaisedCosine((1 - x) / (1 - peakAt));
    };
}

}  // namespace engine
