#include "platform/sdk/LocalSdks.h"

#include <utility>

namespace engine {

LocalSdks::LocalSdks(SdkConfig config)
    : ads(log), publisher(std::move(config), log, deferred, ads), haptics(log) {
    SetClock(nullptr);
}

void LocalSdks::Pump(double sceneTime) {
    if (pumping) {
        return;
    }
    // The destructor clears the flag even if a delivery throws; otherwise later pumps would all
    // return at once.
    struct PumpScope {
        bool& flag;
        explicit PumpScope(bool& f) : flag(f) { flag = true; }
        ~PumpScope() { flag = false; }
    } scope(pumping);
    pumpTime = sceneTime;
    publisher.PollRewardedVideo();
    deferred.RunDue();
}

void LocalSdks::SetClock(std::function<double()> clock) {
    log.SetClock(clock ? std::move(clock) : std::function<double()>([this] { return pumpTime; }));
}

void LocalSdks::SetRewardedVideoPresenter(std::unique_ptr<RewardedVideoPresenter> presenter) {
    publisher.SetPresenter(std::move(presenter));
}

}  // namespace engine
