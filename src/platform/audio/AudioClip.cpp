/*
 * Holds a sound as samples, either given directly or produced by a maker on first use. Length,
 * peak and RMS all read through Made, so asking for one can trigger generation.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name_, std::vector<float> samples_)
    : name(std::move(name_)), samples(std::move(samples_)) {}

AudioClip::AudioClip(std::string name_, Maker make_)
    : name(std::move(name_)), make(std::move(make_)) {}

const std::vector<float>& AudioClip::Made() const {
    // Dropping the maker ensures it runs once; if it throws, it stays for another try.
    if (make) {
        samples = make();
        make = nullptr;
    }
    return samples;
}

double AudioClip::LengthSeconds() const {
    return static_cast<double>(Made().size()) / kAudioSampleRate;
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : Made()) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

float AudioClip::Rms() const {
    const std::vector<float>& made = Made();
    // Avoids 0 / 0. Samples 0.6 and -0.8 give sqrt(1.0 / 2), about 0.71.
    if (made.empty()) {
        return 0;
    }
    double sum = 0;
    for (float s : made) {
        sum += static_cast<double>(s) * s;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(made.size())));
}

}  // namespace engine
