#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/DeferredCalls.h"
#include "platform/sdk/LocalAdMediation.h"
#include "platform/sdk/Publisher.h"
#include "platform/sdk/RewardedVideoPresenter.h"
#include "platform/sdk/SdkConfig.h"
#include "platform/sdk/SdkLog.h"

namespace engine {

/// The local publishing stand-in. It answers from its configuration, posts every listener call
/// and completion callback to the deferred calls, and shows rewarded videos through a
/// presenter, after which the ad mediation stand-in raises the closed event.
class LocalPublisher final : public Publisher {
public:
    /// A stand-in answering by `config`; `log`, `deferred` and `ads` must outlive it.
    LocalPublisher(SdkConfig config, SdkLog& log, DeferredCalls& deferred, LocalAdMediation& ads);

    void SubscribeReady(ReadyHandler handler) override;
    void SubscribeRewardedVideoRewarded(RewardedHandler handler) override;
    void Initialize() override;
    [[nodiscard]] std::string RemoteConfig(const std::string& key,
                                           const std::string& defaultValue) override;
    void LevelStarted(std::int64_t level, CompletionCallback onDone) override;
    void LevelCompleted(std::int64_t level, std::optional<std::string> levelName,
                        CompletionCallback onDone) override;
    void LevelFailed(std::int64_t level, const std::string& levelName,
                     CompletionCallback onDone) override;
    void RewardedVideoMissed(CompletionCallback onDone) override;
    [[nodiscard]] bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(const std::string& placement) override;
    void DesignEvent(const std::string& event, const DesignEventFields& fields) override;
    void RequestRating() override;
    [[nodiscard]] bool IsTrackingAuthorizationRequired() override;
    void RequestTrackingAuthorization() override;
    void ShowPrivacy() override;

    /// Replaces the presenter; a video already showing begins again on the new one.
    void SetPresenter(std::unique_ptr<RewardedVideoPresenter> presenter);
    /// Asks the presenter about the video showing; once it has ended, posts its rewarded event
    /// (only when watched) and then its closed event.
    void PollRewardedVideo();
    /// True while a video shows.
    [[nodiscard]] bool IsShowingRewardedVideo() const { return showing.has_value(); }

private:
    void PostCallback(CompletionCallback onDone);
    void PostClosed(std::string placement, RewardedVideoOutcome outcome);
    void DeliverReady();
    void DeliverRewarded(const std::string& placement);

    SdkConfig config;
    SdkLog& log;
    DeferredCalls& deferred;
    LocalAdMediation& ads;
    std::unique_ptr<RewardedVideoPresenter> presenter;
    std::vector<ReadyHandler> readyHandlers;
    std::vector<RewardedHandler> rewardedHandlers;
    bool initializeRequested = false;
    bool ready = false;
    std::optional<std::string> showing;
};

}  // namespace engine
