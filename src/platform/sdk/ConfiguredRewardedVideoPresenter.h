#pragma once

#include <functional>

#include "platform/sdk/RewardedVideoPresenter.h"

namespace engine {

/// The presenter used where no screen shows videos: every video ends with the configured
/// outcome, a watched one after the configured real time, one closed early after half of it.
class ConfiguredRewardedVideoPresenter final : public RewardedVideoPresenter {
public:
    /// Seconds of a monotonic real-time clock.
    static double SteadySeconds();

    /// A presenter ending videos by `outcome` after `seconds` of `realClock` (0, negative or
    /// not finite: at the first poll).
    ConfiguredRewardedVideoPresenter(RewardedVideoOutcome outcome, double seconds,
                                     std::function<double()> realClock = SteadySeconds);

    void Begin(const std::string& placement) override;
    [[nodiscard]] std::optional<RewardedVideoOutcome> Poll() override;

private:
    RewardedVideoOutcome outcome;
    double endsAfter;
    std::function<double()> realClock;
    double startedAt = 0.0;
};

}  // namespace engine
