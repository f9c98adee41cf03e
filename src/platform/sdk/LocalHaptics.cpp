/*
 * Logs a preset before handing it to the device, so the entry exists even when no device is set.
 */
#include "platform/sdk/LocalHaptics.h"

#include <string>
#include <utility>

namespace engine {

LocalHaptics::LocalHaptics(SdkLog& log_) : log(log_) {}

void LocalHaptics::SetDevice(Device newDevice) {
    device = std::move(newDevice);
}

void LocalHaptics::Play(HapticPreset preset) {
    log.Write("haptics", "Haptic", {{"preset", std::string(HapticPresetName(preset))}});
    if (device) {
        device(preset);
    }
}

}  // namespace engine
