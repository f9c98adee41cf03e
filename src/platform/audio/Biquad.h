#pragma once

namespace engine {

/// A second-order filter (the usual audio "cookbook" shapes) at kAudioSampleRate. Its tuning may
/// change from sample to sample, which sweeps it without clicks.
class Biquad {
public:
    /// Tunes to a band-pass around `hz` with quality `q`; the centre passes at unity gain.
    void SetBandPass(float hz, float q);
    /// Tunes to a low-pass at `hz` with quality `q` (0.707 for a flat pass band).
    void SetLowPass(float hz, float q);
    /// Tunes to a high-pass at `hz` with quality `q` (0.707 for a flat pass band).
    void SetHighPass(float hz, float q);
    /// Filters one sample.
    float Process(float x);

private:
    void SetCoefficients(float b0, float b1, float b2, float a0, float a1, float a2);

    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
};

}  // namespace engine
