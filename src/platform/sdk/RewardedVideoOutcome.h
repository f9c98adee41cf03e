#pragma once

#include <string_view>

namespace engine {

/// How a rewarded video ended: watched to its end (it earns its reward) or closed before.
enum class RewardedVideoOutcome { Watched, ClosedEarly };

/// The outcome as the SDK log and the command line write it: "watched" or "closed".
constexpr std::string_view RewardedVideoOutcomeName(RewardedVideoOutcome outcome) {
    return outcome == RewardedVideoOutcome::Watched ? "watched" : "closed";
}

}  // namespace engine
