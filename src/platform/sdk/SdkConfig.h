#pragma once

#include <map>
#include <string>

#include "platform/sdk/RewardedVideoOutcome.h"

namespace engine {

/// What the local SDK stand-ins answer, set once from the command line.
struct SdkConfig {
    /// Remote configuration values served by the publishing stand-in, key to text.
    std::map<std::string, std::string> remoteValues;
    /// Whether a rewarded video can be shown once the publishing stand-in is ready.
    bool rewardedVideoAvailable = true;
    /// How every rewarded video shown by the default presenter ends.
    RewardedVideoOutcome rewardedVideoOutcome = RewardedVideoOutcome::Watched;
    /// Real-time length of a video shown by the default presenter, seconds; 0 ends it at the
    /// first pump, as headless runs want.
    double rewardedVideoSeconds = 0.0;
    /// The answer to whether tracking authorisation is required.
    bool trackingAuthorizationRequired = false;
};

}  // namespace engine
