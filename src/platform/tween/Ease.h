#pragma once

namespace engine {

/// The shape of a tween's progress over one pass.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The ease of a tween that names none.
constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for linear progress `t`, which is clamped to 0..1 (NaN reads as 0). Exactly 0 at
/// 0 and exactly 1 at 1; Back and Elastic overshoot in between.
[[nodiscard]] float Evaluate(Ease ease, float t);

}  // namespace engine
