/*
 * Builds the services around one scene, hands them to it as raw pointers, and advances everything
 * one frame at a time. The constructor creates the scene before the physics and the service
 * registration that need it. Each frame then sets the clocks first, so input, physics, SDK
 * callbacks, updates and tweens all read the same scene time.
 */
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/components/EngineComponents.h"
#include "platform/components/PhysicsSystem.h"

namespace engine {

namespace {
// At most this many physics steps per frame, so a long stall does not snowball.
constexpr int kMaxStepsPerFrame = 8;
}  // namespace

Runtime::Runtime(RuntimeSettings settings)
    : settings_(std::move(settings)),
      clips_(ClipSynth::MakeLibrary()),
      audio_(std::make_unique<RecordingAudioOutput>()) {
    RegisterEngineComponents();
    std::ostream& log = settings_.log ? *settings_.log : std::cerr;
    store_ = settings_.savePath.empty() ? Store::InMemory() : Store::Open(settings_.savePath, log);
    sdks_ = std::make_unique<LocalSdks>(settings_.sdk);
    screen_.size = settings_.screen;
    scene_ = std::make_unique<Scene>();
    scene_->random.Seed(settings_.seed);
    scene_->time.fixedDeltaTime = settings_.fixedDeltaTime;
    physics_ = std::make_unique<PhysicsSystem>(*scene_);
    // The check matters during teardown: reset() empties scene_ before deleting the scene, so a
    // call logged from there gets time 0.
    sdks_->SetClock([this] { return scene_ ? scene_->time.time : 0.0; });
    RegisterServices();
}

Runtime::~Runtime() {
    // The scene goes first: its components may still reach the services while it is torn down.
    scene_.reset();
    physics_.reset();
}

void Runtime::RegisterServices() {
    Scene& s = *scene_;
    s.SetService(&tweens_);
    s.SetService(store_.get());
    s.SetService(sdks_.get());
    s.SetService(&sdks_->GetPublisher());
    s.SetService(&sdks_->GetAdMediation());
    s.SetService(&sdks_->GetHaptics());
    s.SetService(audio_.get());
    s.SetService(&clips_);
    s.SetService(&screen_);
    s.SetService(physics_.get());
}

void Runtime::SetAudioOutput(std::unique_ptr<AudioMixer> output) {
    if (!output)
        return;
    // Read the mute state now, because the assignment below destroys the old output.
    output->SetMuted(audio_->IsMuted());
    audio_ = std::move(output);
    // Without registering again, the scene would keep a pointer to the destroyed output.
    scene_->SetService(audio_.get());
}

void Runtime::Frame(float realSeconds) {
    Scene& s = *scene_;
    Time& t = s.time;
    realSeconds = std::max(realSeconds, 0.0f);
    store_->BeginFrame();

    t.unscaledDeltaTime = realSeconds;
    t.deltaTime = realSeconds * t.timeScale;
    t.unscaledTime += realSeconds;
    t.time += t.deltaTime;
    audio_->SetTime(t.time);

    s.input.BeginFrame();
    uiInput_.Update(s);
    s.RunStarts();

    physicsAccumulator_ += t.deltaTime;
    const auto physicsStart = std::chrono::steady_clock::now();
    int steps = 0;
    // The 0.999 lets a frame a rounding error short still step: with 0.02 steps, 0.01999 runs one
    // and leaves -0.00001 to be made up later.
    while (physicsAccumulator_ >= t.fixedDeltaTime * 0.999 && steps < kMaxStepsPerFrame) {
        s.RunStarts();
        s.RunFixedUpdate();
        physics_->Step(t.fixedDeltaTime);
        physicsAccumulator_ -= t.fixedDeltaTime;
        ++steps;
    }
    // Drops the backlog: a 0.5 s frame at 1/60 runs 8 of 30 steps, though scene time still
    // advances 0.5 s.
    if (steps == kMaxStepsPerFrame)
        physicsAccumulator_ = 0;
    lastPhysicsSeconds_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - physicsStart).count();

    // Pumped before the updates, so they see this frame's SDK results.
    sdks_->Pump(t.time);
    s.RunStarts();
    s.RunUpdate();
    tweens_.Update(t.deltaTime, realSeconds);
    s.FlushDestroyed();
    store_->EndFrame();
    ++t.frameCount;
}

}  // namespace engine
