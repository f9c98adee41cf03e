/*
 * Runs a second-order recursive filter one sample at a time. Each setter turns a frequency and q
 * into coefficients through Tune, and SetCoefficients divides them by a0 so that Process needs no
 * such term. Retuning leaves z1 and z2 alone, so the filter's memory carries on through a sweep.
 */
#include "platform/audio/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"

namespace engine {

namespace {

struct Tuning {
    float cosW;
    float alpha;
};

/// Angle and bandwidth terms for a filter at `hz`, kept below the Nyquist frequency.
Tuning Tune(float hz, float q) {
    float nyquist = 0.5f * static_cast<float>(kAudioSampleRate);
    float w = 2.0f * std::numbers::pi_v<float> * std::clamp(hz, 10.0f, 0.95f * nyquist) /
              static_cast<float>(kAudioSampleRate);
    // The clamp holds w between 0 and pi, so the sine stays positive, and the floor on q prevents
    // a division by zero.
    return {std::cos(w), std::sin(w) / (2.0f * std::max(q, 0.05f))};
}

}  // namespace

void Biquad::SetBandPass(float hz, float q) {
    Tuning t = Tune(hz, q);
    SetCoefficients(t.alpha, 0, -t.alpha, 1 + t.alpha, -2 * t.cosW, 1 - t.alpha);
}

void Biquad::SetLowPass(float hz, float q) {
    Tuning t = Tune(hz, q);
    float k = 1 - t.cosW;
    SetCoefficients(k / 2, k, k / 2, 1 + t.alpha, -2 * t.cosW, 1 - t.alpha);
}

void Biquad::SetHighPass(float hz, float q) {
    Tuning t = Tune(hz, q);
    float k = 1 + t.cosW;
    SetCoefficients(k / 2, -k, k / 2, 1 + t.alpha, -2 * t.cosW, 1 - t.alpha);
}

float Biquad::Process(float x) {
    float y = b0 * x + z1;
    // Reads z2 from the previous sample, so it must run before z2 is overwritten.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

void Biquad::SetCoefficients(float b0_, float b1_, float b2_, float a0, float a1_, float a2_) {
    b0 = b0_ / a0;
    b1 = b1_ / a0;
    b2 = b2_ / a0;
    a1 = a1_ / a0;
    a2 = a2_ / a0;
}

}  // namespace engine
