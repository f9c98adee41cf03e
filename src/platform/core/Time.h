#pragma once

namespace engine {

/// The scene's clocks. Scene time is scaled game time since the scene was loaded; unscaled time
/// runs on regardless of the time scale.
struct Time {
    /// Scaled seconds since the scene was loaded.
    double time = 0;
    /// Unscaled seconds since the scene was loaded.
    double unscaledTime = 0;
    /// Scaled length of the current frame, seconds.
    float deltaTime = 0;
    /// Unscaled length of the current frame, seconds.
    float unscaledDeltaTime = 0;
    /// Length of one physics step, seconds.
    float fixedDeltaTime = 1.0f / 60.0f;
    /// Multiplier of game time; 0 holds physics and game-time tweens.
    float timeScale = 1;
    /// Frames per second the runner aims for.
    int targetFrameRate = 60;
    /// Frames run so far.
    long frameCount = 0;
};

}  // namespace engine
