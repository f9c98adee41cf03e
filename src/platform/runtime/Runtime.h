#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Scene.h"
#include "platform/sdk/LocalSdks.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiInput.h"

namespace engine {

class PhysicsSystem;

/// What a run of the engine is set up with.
struct RuntimeSettings {
    /// Seed of the scene's random generator.
    uint64_t seed = 1;
    /// The store file; empty keeps the store in memory.
    std::string savePath;
    /// What the SDK stand-ins answer.
    SdkConfig sdk;
    /// Screen size in pixels.
    Vec2 screen{1242, 2688};
    /// Length of one physics step, seconds.
    float fixedDeltaTime = 1.0f / 60.0f;
    /// Where problems with the store are reported.
    std::ostream* log = nullptr;
};

/// The engine as one piece: the scene and every service it uses (tweens, physics, store, SDK
/// stand-ins, audio, interface input), and the frame loop that runs them in a fixed order:
/// read input, interface taps, starts, physics steps (per-step handlers, step, trigger and
/// contact calls), SDK deliveries, per-frame handlers, tweens, end-of-frame destruction, and
/// the store's commit of the frame's writes. The scene is destroyed before the services.
class Runtime {
public:
    explicit Runtime(RuntimeSettings settings);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    [[nodiscard]] Scene& GetScene() { return *scene_; }
    [[nodiscard]] TweenManager& Tweens() { return tweens_; }
    [[nodiscard]] Store& GetStore() { return *store_; }
    [[nodiscard]] LocalSdks& Sdks() { return *sdks_; }
    [[nodiscard]] PhysicsSystem& Physics() { return *physics_; }
    [[nodiscard]] AudioMixer& Audio() { return *audio_; }
    [[nodiscard]] ClipLibrary& Clips() { return clips_; }
    [[nodiscard]] Screen& GetScreen() { return screen_; }

    /// Replaces the audio output (the desktop build's device); the recorder is the default.
    void SetAudioOutput(std::unique_ptr<AudioMixer> output);

    /// Runs one frame of `realSeconds` (unscaled) length.
    void Frame(float realSeconds);
    /// Wall seconds the last frame spent in its physics steps (per-step handlers and the step).
    [[nodiscard]] double LastPhysicsSeconds() const { return lastPhysicsSeconds_; }

private:
    void RegisterServices();

    RuntimeSettings settings_;
    Screen screen_;
    ClipLibrary clips_;
    std::unique_ptr<AudioMixer> audio_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<LocalSdks> sdks_;
    TweenManager tweens_;
    UiInput uiInput_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<Scene> scene_;
    double physicsAccumulator_ = 0;
    double lastPhysicsSeconds_ = 0;
};

}  // namespace engine
