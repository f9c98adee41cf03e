#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sdk/Haptics.h"

namespace engine {

/// Strength and length of one rumble.
struct SdlRumble {
    /// Strength of the heavy, low-frequency motor, 0..1.
    float low = 0;
    /// Strength of the light, high-frequency motor, 0..1.
    float high = 0;
    /// Length in milliseconds.
    std::uint32_t milliseconds = 0;
};

/// Vibration on the desktop: a short rumble on the first game controller, joystick or haptic
/// device that can rumble; with none plugged in, plays nothing.
class SdlHaptic {
public:
    /// Starts SDL's controller and haptic systems and takes the first device that rumbles.
    SdlHaptic();
    ~SdlHaptic();
    SdlHaptic(const SdlHaptic&) = delete;
    SdlHaptic& operator=(const SdlHaptic&) = delete;

    /// The rumble that stands for `preset`: a tap, a softer thud, a longer buzz.
    [[nodiscard]] static SdlRumble RumbleFor(HapticPreset preset);

    /// Rumbles for `preset` on the device, if there is one.
    void Play(HapticPreset preset);
    /// Looks for a device again; call when SDL reports a controller added or removed.
    void Rescan();
    [[nodiscard]] bool HasDevice() const;

private:
    void Close();
    bool OpenController(int index);
    bool OpenJoystick(int index);
    bool OpenHaptic(int index);

    bool started = false;
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
    SDL_Haptic* haptic = nullptr;
};

}  // namespace engine
