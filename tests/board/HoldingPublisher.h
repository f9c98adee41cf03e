#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/Publisher.h"

namespace magbeads::test {

/// A publishing SDK that records level notifications and keeps their completion callbacks
/// until the test lets them through, so a test can hold the game waiting for an answer.
class HoldingPublisher final : public engine::Publisher {
public:
    /// Levels of the level-started notifications, oldest first.
    std::vector<std::int64_t> levelsStarted;
    /// Levels of the level-completed notifications, oldest first.
    std::vector<std::int64_t> levelsCompleted;
    /// Names of the callbacks let through, oldest first.
    std::vector<std::string> callbackNames;

    /// Runs every held callback, in the order they were handed over.
    void Acknowledge() {
        std::vector<engine::CompletionCallback> due;
        due.swap(held_);
        for (auto& cb : due) {
            callbackNames.push_back(cb.name);
            if (cb.invoke)
                cb.invoke();
        }
    }

    void SubscribeReady(ReadyHandler) override {}
    void SubscribeRewardedVideoRewarded(RewardedHandler) override {}
    void Initialize() override {}
    std::string RemoteConfig(const std::string&, const std::string& fallback) override {
        return fallback;
    }
    void LevelStarted(std::int64_t level, engine::CompletionCallback onDone) override {
        levelsStarted.push_back(level);
        held_.push_back(std::move(onDone));
    }
    void LevelCompleted(std::int64_t level, std::optional<std::string>,
                        engine::CompletionCallback onDone) override {
        levelsCompleted.push_back(level);
        held_.push_back(std::move(onDone));
    }
    void LevelFailed(std::int64_t, const std::string&, engine::CompletionCallback onDone) override {
        held_.push_back(std::move(onDone));
    }
    void RewardedVideoMissed(engine::CompletionCallback onDone) override {
        held_.push_back(std::move(onDone));
    }
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo(const std::string&) override {}
    void DesignEvent(const std::string&, const engine::DesignEventFields&) override {}
    void RequestRating() override {}
    bool IsTrackingAuthorizationRequired() override { return false; }
    void RequestTrackingAuthorization() override {}
    void ShowPrivacy() override {}

private:
    std::vector<engine::CompletionCallback> held_;
};

}  // namespace magbeads::test
