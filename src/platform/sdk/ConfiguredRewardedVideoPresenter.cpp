/*
 * Plays a video as a mere wait: Begin notes the clock, and Poll answers nothing until the set time
 * has passed, then gives the outcome fixed at construction on each poll until the next Begin.
 */
#include "platform/sdk/ConfiguredRewardedVideoPresenter.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace engine {

double ConfiguredRewardedVideoPresenter::SteadySeconds() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ConfiguredRewardedVideoPresenter::ConfiguredRewardedVideoPresenter(
    RewardedVideoOutcome outcome_, double seconds, std::function<double()> realClock_)
    : outcome(outcome_),
      endsAfter(std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0),
      realClock(realClock_ ? std::move(realClock_) : SteadySeconds) {
    // Works on the duration already checked above: 30 seconds become 15, and 0 stays 0.
    if (outcome == RewardedVideoOutcome::ClosedEarly) {
        endsAfter *= 0.5;
    }
}

void ConfiguredRewardedVideoPresenter::Begin(const std::string& /*placement*/) {
    startedAt = realClock();
}

std::optional<RewardedVideoOutcome> ConfiguredRewardedVideoPresenter::Poll() {
    if (realClock() - startedAt < endsAfter) {
        return std::nullopt;
    }
    return outcome;
}

}  // namespace engine
