#pragma once

#include <functional>

#include "platform/sdk/Haptics.h"
#include "platform/sdk/SdkLog.h"

namespace engine {

/// The local haptics stand-in: logs every preset and passes it to an optional device.
class LocalHaptics final : public Haptics {
public:
    /// What plays a preset on real hardware, such as the desktop build's haptic device.
    using Device = std::function<void(HapticPreset preset)>;

    /// A stand-in that logs to `log`, which must outlive it.
    explicit LocalHaptics(SdkLog& log);

    /// Sets the device every later preset is played on; empty plays on none.
    void SetDevice(Device device);

    void Play(HapticPreset preset) override;

private:
    SdkLog& log;
    Device device;
};

}  // namespace engine
