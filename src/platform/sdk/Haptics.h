#pragma once

#include <string_view>

namespace engine {

/// The vibration presets of the haptics library.
enum class HapticPreset { LightImpact, SoftImpact, Failure };

/// The preset's name as the SDK log writes it.
constexpr std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
        case HapticPreset::Failure:
            return "Failure";
    }
    return "Unknown";
}

/// The haptics library. Whether vibration is wanted is the caller's decision.
class Haptics {
public:
    virtual ~Haptics() = default;

    /// Plays a vibration preset now.
    virtual void Play(HapticPreset preset) = 0;
};

}  // namespace engine
