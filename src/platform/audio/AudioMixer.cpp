/*
 * Limits a play's asked pitch and volume, testing for NaN first because std::clamp would hand it
 * back unchanged.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioPlayLevels SanitizeAudioPlayLevels(float pitch, float volume) {
    AudioPlayLevels levels;
    levels.pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinAudioPitch, kMaxAudioPitch);
    levels.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    return levels;
}

}  // namespace engine
