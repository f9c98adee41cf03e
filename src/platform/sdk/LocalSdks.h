#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sdk/DeferredCalls.h"
#include "platform/sdk/LocalAdMediation.h"
#include "platform/sdk/LocalHaptics.h"
#include "platform/sdk/LocalPublisher.h"
#include "platform/sdk/SdkConfig.h"
#include "platform/sdk/SdkLog.h"

namespace engine {

/// Owns the local stand-ins of the publishing SDK, the ad mediation SDK and the haptics
/// library, with their shared log. Everything runs on the main thread. A call never invokes a
/// listener or a completion callback itself; `Pump` delivers them, once per frame:
/// - the ready event on the first pump after the first `Initialize`;
/// - every completion callback (level started, completed, failed, video missed) once, on the
///   first pump after its call, logged as `Callback` with its name;
/// - a shown video ends when the presenter says so, asked at the start of each pump; on that
///   pump the rewarded event (only when watched) and then the closed event are delivered;
/// - a video asked for while none is available is closed on the next pump, not rewarded;
///   one asked for while another shows is ignored;
/// - what a delivery asks for waits for a later pump, so a callback may call the SDKs again.
/// Haptic presets reach the device at once; they call nothing back.
class LocalSdks {
public:
    /// Stand-ins answering by `config`.
    explicit LocalSdks(SdkConfig config = {});
    LocalSdks(const LocalSdks&) = delete;
    LocalSdks& operator=(const LocalSdks&) = delete;

    /// The publishing SDK stand-in.
    [[nodiscard]] Publisher& GetPublisher() { return publisher; }
    /// The ad mediation SDK stand-in.
    [[nodiscard]] AdMediation& GetAdMediation() { return ads; }
    /// The haptics library stand-in.
    [[nodiscard]] Haptics& GetHaptics() { return haptics; }

    /// Delivers what is due this frame (see above); `sceneTime` is the frame's scene time in
    /// seconds, logged as `t` when no clock is set. A pump called from inside a pump does nothing.
    void Pump(double sceneTime);
    /// Sets the scene-time clock (seconds) the log reads; empty uses the last pump's time.
    void SetClock(std::function<double()> clock);
    /// Sets the stream the log is also written to as JSON Lines; nullptr for none. Not owned.
    void SetLogStream(std::ostream* stream) { log.SetStream(stream); }
    /// Replaces the rewarded video presenter; nullptr restores the one the configuration gives.
    void SetRewardedVideoPresenter(std::unique_ptr<RewardedVideoPresenter> presenter);
    /// Sets the device haptic presets are played on; empty plays on none.
    void SetHapticDevice(LocalHaptics::Device device) { haptics.SetDevice(std::move(device)); }
    /// Every logged call so far, oldest first.
    [[nodiscard]] const std::vector<SdkLog::Entry>& LogEntries() const { return log.Entries(); }
    /// True while a rewarded video shows.
    [[nodiscard]] bool IsShowingRewardedVideo() const { return publisher.IsShowingRewardedVideo(); }

private:
    SdkLog log;
    DeferredCalls deferred;
    LocalAdMediation ads;
    LocalPublisher publisher;
    LocalHaptics haptics;
    double pumpTime = 0.0;
    bool pumping = false;
};

}  // namespace engine
