/*
 * Turns haptic presets into rumbles on one open device. Rescan tries joystick slots first, as
 * controllers or plain joysticks, then separate haptic devices, and stops at the first that can
 * rumble. At most one of the three handles is set afterwards, and Play uses whichever it is.
 */
#include "platform/sdl/SdlHaptic.h"

#include <algorithm>

namespace engine {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;

// Clamping comes before the cast because a float outside the Uint16 range has no defined
// conversion. A strength of 0.45 gives 29490.
Uint16 MotorLevel(float strength) {
    return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
}

}  // namespace

SdlHaptic::SdlHaptic() {
    started = SDL_InitSubSystem(kSubsystems) == 0;
    Rescan();
}

SdlHaptic::~SdlHaptic() {
    // Devices are closed while their SDL subsystems still run.
    Close();
    if (started) {
        SDL_QuitSubSystem(kSubsystems);
    }
}

SdlRumble SdlHaptic::RumbleFor(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::LightImpact:
            return {0.0f, 0.45f, 25};
        case HapticPreset::SoftImpact:
            return {0.35f, 0.2f, 40};
        case HapticPreset::Failure:
            return {0.8f, 0.5f, 200};
    }
    // A value outside the listed presets gives zero strength and zero length.
    return {};
}

void SdlHaptic::Play(HapticPreset preset) {
    SdlRumble rumble = RumbleFor(preset);
    if (controller != nullptr) {
        SDL_GameControllerRumble(controller, MotorLevel(rumble.low), MotorLevel(rumble.high),
                                 rumble.milliseconds);
    } else if (joystick != nullptr) {
        SDL_JoystickRumble(joystick, MotorLevel(rumble.low), MotorLevel(rumble.high),
                           rumble.milliseconds);
    } else if (haptic != nullptr) {
        // This call takes a single strength, so the stronger motor's value stands for both:
        // SoftImpact plays at 0.35.
        SDL_HapticRumblePlay(haptic, std::max(rumble.low, rumble.high), rumble.milliseconds);
    }
}

void SdlHaptic::Rescan() {
    // Drops the old handle first, as its device may be the one unplugged; this also lets a newly
    // added device earlier in the order take over.
    Close();
    if (!started) {
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) ? OpenController(i) : OpenJoystick(i)) {
            return;
        }
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        if (OpenHaptic(i)) {
            return;
        }
    }
}

bool SdlHaptic::HasDevice() const {
    return controller != nullptr || joystick != nullptr || haptic != nullptr;
}

void SdlHaptic::Close() {
    if (controller != nullptr) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    if (joystick != nullptr) {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
    if (haptic != nullptr) {
        SDL_HapticClose(haptic);
        haptic = nullptr;
    }
}

bool SdlHaptic::OpenController(int index) {
    controller = SDL_GameControllerOpen(index);
    if (controller != nullptr && SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
        return true;
    }
    // Also releases a device that opened but cannot rumble, leaving the handles clear for the next
    // index.
    Close();
    return false;
}

bool SdlHaptic::OpenJoystick(int index) {
    joystick = SDL_JoystickOpen(index);
    if (joystick != nullptr && SDL_JoystickHasRumble(joystick) == SDL_TRUE) {
        return true;
    }
    Close();
    return false;
}

bool SdlHaptic::OpenHaptic(int index) {
    haptic = SDL_HapticOpen(index);
    // SDL needs the rumble effect initialized before SDL_HapticRumblePlay can work, so a device
    // that fails here is passed over.
    if (haptic != nullptr && SDL_HapticRumbleSupported(haptic) == SDL_TRUE &&
        SDL_HapticRumbleInit(haptic) == 0) {
        return true;
    }
    Close();
    return false;
}

}  // namespace engine
