#pragma once

#include <optional>
#include <vector>

#include "platform/render/RenderQuality.h"

namespace engine {

/// Chooses the drawing quality and the share of the screen the world is drawn at, from what
/// frames cost, so that the frame rate holds. Left to itself it draws the first second at medium,
/// picks a level from what that second cost, then steps down when even its smallest scale misses
/// the budget and back up when its largest scale leaves plenty to spare. Within a level the scale
/// follows the cost every quarter second. Plain logic: no clock and no GL of its own.
class QualityGovernor {
public:
    /// `fixed` holds one level (the scale still follows the cost); nothing chooses and adapts.
    /// `budget` is the frame time to hold, seconds.
    explicit QualityGovernor(std::optional<RenderQuality> fixed, float budget = 1.0f / 60.0f);

    /// Takes one frame's cost (seconds of the frame's work, or its wall time).
    void Observe(float frameCost);

    /// The level to draw the next frame at.
    [[nodiscard]] RenderQuality Level() const { return level_; }
    /// Share of the screen's width and height to draw the world at, within the level's range.
    [[nodiscard]] float Scale() const { return scale_; }

private:
    void AdjustScale(float meanCost);
    void JudgeLevel(std::vector<float>& costs);
    void SetLevel(RenderQuality level);

    bool adapts_;
    float budget_;
    RenderQuality level_;
    float scale_ = 1;
    bool chosen_ = false;        // the first second has been judged
    std::vector<float> window_;  // this quarter second's costs
    float windowTime_ = 0;
    std::vector<float> second_;  // this second's costs
    float secondTime_ = 0;
    int slowSeconds_ = 0, idleSeconds_ = 0;
    int holdSeconds_ = 0;  // seconds before another step up may be tried
};

}  // namespace engine
