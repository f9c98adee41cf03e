/*
 * Answers the game's publishing calls from a fixed configuration and logs each one. Nothing is
 * reported back inside the call: completion callbacks, the ready event and video results are
 * posted to the deferred calls and run when those are run. A rewarded video is a small state
 * machine around the stored placement: showing sets it and starts the presenter, and polling
 * clears it once the presenter gives an outcome, then posts the events. Until the ready event has
 * been delivered, no video is available.
 */
#include "platform/sdk/LocalPublisher.h"

#include <cstddef>
#include <utility>

#include "platform/sdk/ConfiguredRewardedVideoPresenter.h"

namespace engine {

namespace {

constexpr std::string_view kSdk = "publisher";

std::unique_ptr<RewardedVideoPresenter> DefaultPresenter(const SdkConfig& config) {
    return std::make_unique<ConfiguredRewardedVideoPresenter>(config.rewardedVideoOutcome,
                                                              config.rewardedVideoSeconds);
}

// Calls every listener by index and by copy: a listener may subscribe another one while it runs.
template <typename Handler, typename... Args>
void CallEach(const std::vector<Handler>& handlers, const Args&... args) {
    // The count is read once, so a listener added during the round waits for the next one: with
    // two handlers at the start, one appended at index 2 is not called. The copy keeps the running
    // handler alive if that append reallocates the vector.
    for (std::size_t i = 0, count = handlers.size(); i < count; ++i) {
        Handler handler = handlers[i];
        if (handler) {
            handler(args...);
        }
    }
}

}  // namespace

// The default presenter is built from the member, because the parameter has already been moved
// from. This relies on the configuration being declared before the presenter in the class, as
// members are initialised in declaration order.
LocalPublisher::LocalPublisher(SdkConfig config_, SdkLog& log_, DeferredCalls& deferred_,
                               LocalAdMediation& ads_)
    : config(std::move(config_)),
      log(log_),
      deferred(deferred_),
      ads(ads_),
      presenter(DefaultPresenter(config)) {}

// A listener added after the ready event has been delivered is not called, because the event is
// posted once and not replayed.
void LocalPublisher::SubscribeReady(ReadyHandler handler) {
    log.Write(kSdk, "Subscribe", {{"event", "Ready"}});
    readyHandlers.push_back(std::move(handler));
}

void LocalPublisher::SubscribeRewardedVideoRewarded(RewardedHandler handler) {
    log.Write(kSdk, "Subscribe", {{"event", "RewardedVideoRewarded"}});
    rewardedHandlers.push_back(std::move(handler));
}

void LocalPublisher::Initialize() {
    log.Write(kSdk, "Initialize");
    // Only the first initialisation leads to the ready event.
    if (initializeRequested) {
        return;
    }
    initializeRequested = true;
    deferred.Post([this] { DeliverReady(); });
}

std::string LocalPublisher::RemoteConfig(const std::string& key, const std::string& defaultValue) {
    auto found = config.remoteValues.find(key);
    std::string value = found != config.remoteValues.end() ? found->second : defaultValue;
    log.Write(kSdk, "RemoteConfig", {{"key", key}, {"default", defaultValue}, {"value", value}});
    return value;
}

void LocalPublisher::LevelStarted(std::int64_t level, CompletionCallback onDone) {
    log.Write(kSdk, "LevelStarted", {{"level", level}});
    PostCallback(std::move(onDone));
}

void LocalPublisher::LevelCompleted(std::int64_t level, std::optional<std::string> levelName,
                                    CompletionCallback onDone) {
    SdkLog::Entry arguments{{"level", level}};
    // The name key is left out of the entry when no name is given, rather than logged as empty
    // text.
    if (levelName) {
        arguments["name"] = *levelName;
    }
    log.Write(kSdk, "LevelCompleted", arguments);
    PostCallback(std::move(onDone));
}

void LocalPublisher::LevelFailed(std::int64_t level, const std::string& levelName,
                                 CompletionCallback onDone) {
    log.Write(kSdk, "LevelFailed", {{"level", level}, {"name", levelName}});
    PostCallback(std::move(onDone));
}

void LocalPublisher::RewardedVideoMissed(CompletionCallback onDone) {
    log.Write(kSdk, "RewardedVideoMissed");
    PostCallback(std::move(onDone));
}

bool LocalPublisher::IsRewardedVideoAvailable() {
    // Readiness turns true in the posted delivery, not in the initialising call, so this still
    // answers false between the two.
    bool available = ready && config.rewardedVideoAvailable && !showing;
    log.Write(kSdk, "IsRewardedVideoAvailable", {{"result", available}});
    return available;
}

void LocalPublisher::ShowRewardedVideo(const std::string& placement) {
    log.Write(kSdk, "ShowRewardedVideo", {{"placement", placement}});
    if (showing) {
        return;  // One video at a time; the one showing gets the only closed event.
    }
    if (!ready || !config.rewardedVideoAvailable) {
        // Nothing to show: close at once, so a caller that froze its time is let go again.
        PostClosed(placement, RewardedVideoOutcome::ClosedEarly);
        return;
    }
    showing = placement;
    presenter->Begin(placement);
}

void LocalPublisher::DesignEvent(const std::string& event, const DesignEventFields& fields) {
    log.Write(kSdk, "DesignEvent", {{"event", event}, {"fields", fields}});
}

void LocalPublisher::RequestRating() {
    log.Write(kSdk, "RequestRating");
}

bool LocalPublisher::IsTrackingAuthorizationRequired() {
    log.Write(kSdk, "IsTrackingAuthorizationRequired",
              {{"result", config.trackingAuthorizationRequired}});
    return config.trackingAuthorizationRequired;
}

void LocalPublisher::RequestTrackingAuthorization() {
    log.Write(kSdk, "RequestTrackingAuthorization");
}

void LocalPublisher::ShowPrivacy() {
    log.Write(kSdk, "ShowPrivacy");
}

// A null presenter brings back the configured one. The new presenter knows nothing of a video in
// progress, so it must be started before the next poll asks it for an outcome.
void LocalPublisher::SetPresenter(std::unique_ptr<RewardedVideoPresenter> newPresenter) {
    presenter = newPresenter ? std::move(newPresenter) : DefaultPresenter(config);
    if (showing) {
        presenter->Begin(*showing);
    }
}

void LocalPublisher::PollRewardedVideo() {
    if (!showing) {
        return;
    }
    std::optional<RewardedVideoOutcome> outcome = presenter->Poll();
    if (!outcome) {
        return;
    }
    // The state is cleared before the events are posted, so a listener reacting to them can ask
    // for another video without being turned away as one already showing.
    std::string placement = std::move(*showing);
    showing.reset();
    // Posted ahead of the closed event, so a listener to both learns of the reward first.
    if (*outcome == RewardedVideoOutcome::Watched) {
        deferred.Post([this, placement] { DeliverRewarded(placement); });
    }
    PostClosed(std::move(placement), *outcome);
}

// The callback moves into the posted call and is logged when it is delivered, not when it is
// requested. The posted call keeps a plain pointer to this publisher, so it must not run after the
// publisher is destroyed.
void LocalPublisher::PostCallback(CompletionCallback onDone) {
    deferred.Post([this, onDone = std::move(onDone)] {
        log.Write(kSdk, "Callback", {{"name", onDone.name}});
        if (onDone.invoke) {
            onDone.invoke();
        }
    });
}

void LocalPublisher::PostClosed(std::string placement, RewardedVideoOutcome outcome) {
    deferred.Post([this, info = RewardedVideoAdInfo{std::move(placement), outcome}] {
        ads.DeliverRewardedVideoClosed(info);
    });
}

void LocalPublisher::DeliverReady() {
    // Set before the listeners run, so one that checks for a rewarded video straight away already
    // gets the configured answer.
    ready = true;
    log.Write(kSdk, "Ready");
    CallEach(readyHandlers);
}

void LocalPublisher::DeliverRewarded(const std::string& placement) {
    log.Write(kSdk, "RewardedVideoRewarded", {{"placement", placement}});
    CallEach(rewardedHandlers, placement);
}

}  // namespace engine
