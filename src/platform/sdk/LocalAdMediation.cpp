/*
 * Keeps the listeners in subscription order and calls them one after another within the delivering
 * call, logging each subscription and each closing before acting on it.
 */
#include "platform/sdk/LocalAdMediation.h"

#include <cstddef>
#include <string>
#include <utility>

namespace engine {

namespace {
constexpr std::string_view kSdk = "ads";
}

LocalAdMediation::LocalAdMediation(SdkLog& log_) : log(log_) {}

void LocalAdMediation::SubscribeRewardedVideoClosed(ClosedHandler handler) {
    log.Write(kSdk, "Subscribe", {{"event", "RewardedVideoClosed"}});
    closedHandlers.push_back(std::move(handler));
}

void LocalAdMediation::DeliverRewardedVideoClosed(const RewardedVideoAdInfo& info) {
    log.Write(kSdk, "RewardedVideoClosed",
              {{"placement", info.placement},
               {"result", std::string(RewardedVideoOutcomeName(info.outcome))}});
    // By index and by copy: a listener may subscribe another one while it runs.
    for (std::size_t i = 0, count = closedHandlers.size(); i < count; ++i) {
        // The count is fixed before the loop, so a listener added during it first hears the next
        // closing. The copy keeps the running function alive if the vector reallocates.
        ClosedHandler handler = closedHandlers[i];
        if (handler) {
            handler(info);
        }
    }
}

}  // namespace engine
