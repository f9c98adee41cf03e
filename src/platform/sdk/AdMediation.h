#pragma once

#include <functional>
#include <string>

#include "platform/sdk/RewardedVideoOutcome.h"

namespace engine {

/// What the closed event tells about the video that closed.
struct RewardedVideoAdInfo {
    /// The placement the video was shown under.
    std::string placement;
    /// Whether it was watched to its end.
    RewardedVideoOutcome outcome = RewardedVideoOutcome::ClosedEarly;
};

/// The ad mediation SDK: reports the closing of every rewarded video shown.
class AdMediation {
public:
    /// Called once for every rewarded video after it closed, watched or not.
    using ClosedHandler = std::function<void(const RewardedVideoAdInfo& info)>;

    virtual ~AdMediation() = default;

    /// Adds a listener for the rewarded-video closed event.
    virtual void SubscribeRewardedVideoClosed(ClosedHandler handler) = 0;
};

}  // namespace engine
