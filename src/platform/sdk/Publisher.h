#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

/// A completion callback: the operation the SDK runs once it has dealt with a notification,
/// and the name the SDK log records for it.
struct CompletionCallback {
    /// The operation's name, as logged (for example "PublisherLevelStarted").
    std::string name;
    /// The operation itself; an empty one is logged and skipped.
    std::function<void()> invoke;
};

/// The nine text fields of a design event.
using DesignEventFields = std::array<std::string, 9>;

/// The publishing SDK: initialisation and readiness, remote configuration, level progress,
/// rewarded videos, design events, the rating prompt, tracking authorisation and privacy.
/// Listeners and completion callbacks run on the main thread and never inside the call that
/// caused them.
class Publisher {
public:
    /// Called once when the SDK has become ready.
    using ReadyHandler = std::function<void()>;
    /// Called with the placement name when a video has earned its reward.
    using RewardedHandler = std::function<void(const std::string& placement)>;

    virtual ~Publisher() = default;

    /// Adds a listener for the ready event.
    virtual void SubscribeReady(ReadyHandler handler) = 0;
    /// Adds a listener for the rewarded-video rewarded event.
    virtual void SubscribeRewardedVideoRewarded(RewardedHandler handler) = 0;
    /// Starts the SDK; it reports ready later through the ready listeners.
    virtual void Initialize() = 0;
    /// The remote configuration text under `key`, or `defaultValue` when there is none.
    [[nodiscard]] virtual std::string RemoteConfig(const std::string& key,
                                                   const std::string& defaultValue) = 0;
    /// Reports that the user-facing level `level` has started.
    virtual void LevelStarted(std::int64_t level, CompletionCallback onDone) = 0;
    /// Reports that level `level` was completed; `levelName` is given only by a skip.
    virtual void LevelCompleted(std::int64_t level, std::optional<std::string> levelName,
                                CompletionCallback onDone) = 0;
    /// Reports that level `level` was failed, under the level name `levelName`.
    virtual void LevelFailed(std::int64_t level, const std::string& levelName,
                             CompletionCallback onDone) = 0;
    /// Reports a rewarded-video opportunity missed after the level end.
    virtual void RewardedVideoMissed(CompletionCallback onDone) = 0;
    /// True exactly when a rewarded video can be shown now.
    [[nodiscard]] virtual bool IsRewardedVideoAvailable() = 0;
    /// Shows a rewarded video under `placement`; the ad mediation SDK's closed event follows.
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    /// Sends the analytics design event `event` with its nine fields.
    virtual void DesignEvent(const std::string& event, const DesignEventFields& fields) = 0;
    /// Asks for the rating prompt; the SDK decides whether one is shown.
    virtual void RequestRating() = 0;
    /// True when the player must be asked for tracking authorisation.
    [[nodiscard]] virtual bool IsTrackingAuthorizationRequired() = 0;
    /// Asks the player for tracking authorisation.
    virtual void RequestTrackingAuthorization() = 0;
    /// Opens the privacy screen.
    virtual void ShowPrivacy() = 0;
};

}  // namespace engine
