#pragma once

#include <optional>
#include <string>

#include "platform/sdk/RewardedVideoOutcome.h"

namespace engine {

/// Shows the stand-in of a rewarded video and says how it ended. The desktop build can show a
/// screen with a countdown and a close button; without one the video ends by the configuration.
class RewardedVideoPresenter {
public:
    virtual ~RewardedVideoPresenter() = default;

    /// Starts showing a video under `placement`; only one is shown at a time.
    virtual void Begin(const std::string& placement) = 0;
    /// Asked once a pump while the video shows: its outcome once it has ended, else empty.
    [[nodiscard]] virtual std::optional<RewardedVideoOutcome> Poll() = 0;
};

}  // namespace engine
