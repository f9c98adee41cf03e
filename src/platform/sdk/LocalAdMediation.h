#pragma once

#include <vector>

#include "platform/sdk/AdMediation.h"
#include "platform/sdk/SdkLog.h"

namespace engine {

/// The local ad mediation stand-in: its closed event is raised by the local publishing
/// stand-in when a video it showed has ended.
class LocalAdMediation final : public AdMediation {
public:
    /// A stand-in that logs to `log`, which must outlive it.
    explicit LocalAdMediation(SdkLog& log);

    void SubscribeRewardedVideoClosed(ClosedHandler handler) override;

    /// Logs the closed event of a video and hands it to every listener; runs inside a pump.
    void DeliverRewardedVideoClosed(const RewardedVideoAdInfo& info);

private:
    SdkLog& log;
    std::vector<ClosedHandler> closedHandlers;
};

}  // namespace engine
