#pragma once

namespace engine {

/// How far a punch is from its start at progress `t` (0..1), as a fraction of the punch vector.
/// The value swings out to 1, back past the start by `elasticity` (0..1) of the swing, out
/// again, and so on for `vibrato` swings (at least 1) of linearly shrinking size, smoothly
/// between turning points; it is exactly 0 at both ends.
[[nodiscard]] float PunchCurve(float t, int vibrato, float elasticity);

}  // namespace engine
