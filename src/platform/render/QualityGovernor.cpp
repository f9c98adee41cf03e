#include "platform/render/QualityGovernor.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {

constexpr float kScaleWindow = 0.25f;  // seconds between scale changes
constexpr float kScaleStep = 1.0f / 32;

float Quantile(std::vector<float>& v, float q) {
    auto at = v.begin() + static_cast<std::ptrdiff_t>(q * static_cast<float>(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

}  // namespace

QualityGovernor::QualityGovernor(std::optional<RenderQuality> fixed, float budget)
    : adapts_(!fixed), budget_(budget), level_(fixed.value_or(RenderQuality::Medium)) {
    scale_ = SettingsFor(level_).maxScale;
    chosen_ = !adapts_;
}

void QualityGovernor::Observe(float frameCost) {
    frameCost = std::clamp(frameCost, 0.0f, 1.0f);
    window_.push_back(frameCost);
    second_.push_back(frameCost);
    windowTime_ += frameCost;
    secondTime_ += frameCost;
    // The first second is measured at one scale, so that it says what the level costs.
    if (windowTime_ >= kScaleWindow && chosen_) {
        AdjustScale(windowTime_ / static_cast<float>(window_.size()));
        window_.clear();
        windowTime_ = 0;
    }
    if (secondTime_ >= 1) {
        JudgeLevel(second_);
        second_.clear();
        secondTime_ = 0;
        window_.clear();
        windowTime_ = 0;
    }
}

void QualityGovernor::AdjustScale(float meanCost) {
    // Inside the band the frame rate holds (a display's refresh pins the cost at the budget).
    if (meanCost <= budget_ * 1.1f && meanCost >= budget_ * 0.8f)
        return;
    const QualitySettings s = SettingsFor(level_);
    // Most of a frame's cost goes with its pixels, which go with the square of the scale.
    float want = scale_ * std::sqrt(budget_ * 0.9f / std::max(meanCost, 1e-4f));
    want = std::clamp(want, scale_ * 0.8f, scale_ * 1.1f);
    want = std::clamp(std::round(want / kScaleStep) * kScaleStep, s.minScale, s.maxScale);
    scale_ = want;
}

void QualityGovernor::JudgeLevel(std::vector<float>& costs) {
    if (!adapts_ || costs.empty())
        return;
    const float typical = Quantile(costs, 0.5f);
    if (!chosen_) {
        chosen_ = true;
        // Medium costs about half of high and twice low, at their largest scales.
        if (typical <= budget_ * 0.45f)
            SetLevel(RenderQuality::High);
        else if (typical > budget_ * 1.1f)
            SetLevel(RenderQuality::Low);
        return;
    }
    const QualitySettings s = SettingsFor(level_);
    holdSeconds_ = std::max(holdSeconds_ - 1, 0);
    slowSeconds_ = scale_ <= s.minScale && typical > budget_ * 1.1f ? slowSeconds_ + 1 : 0;
    idleSeconds_ =
        scale_ >= s.maxScale && Quantile(costs, 0.9f) < budget_ * 0.45f ? idleSeconds_ + 1 : 0;
    if (slowSeconds_ >= 2 && level_ != RenderQuality::Low) {
        SetLevel(static_cast<RenderQuality>(static_cast<int>(level_) - 1));
        holdSeconds_ = 30;  // a level that did not hold is not tried again at once
    } else if (idleSeconds_ >= 3 && holdSeconds_ == 0 && level_ != RenderQuality::High) {
        SetLevel(static_cast<RenderQuality>(static_cast<int>(level_) + 1));
    }
}

void QualityGovernor::SetLevel(RenderQuality level) {
    if (level == level_)
        return;
    level_ = level;
    scale_ = SettingsFor(level).maxScale;
    slowSeconds_ = idleSeconds_ = 0;
}

}  // namespace engine
