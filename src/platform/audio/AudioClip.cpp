#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name_, std::vector<float> samples_)
    : name(std::move(name_)), samples(std::move(samples_)) {}

double AudioClip::LengthSeconds() const {
    return static_cast<double>(samples.size()) / kAudioSampleRate;
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

float AudioClip::Rms() const {
    if (samples.empty()) {
        return 0;
    }
    double sum = 0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

}  // namespace engine
