#pragma once

#include "platform/core/Object.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

/// Tween targets and shorthands for scene objects: a tween on a transform is killed by
/// `Kill(&transform)`, on a component by `Kill(component)`, and ends quietly once its object is
/// destroyed.
namespace Tweens {

/// The target of a transform: keyed by the transform, alive while its object lives.
TweenTarget Of(Transform& t);
/// The target of a component: keyed by the component, alive while it lives.
TweenTarget Of(Component& c);

/// World position to `to`.
Tween Move(TweenManager& m, Transform& t, Vec3 to, float duration);
/// Local position to `to`.
Tween LocalMove(TweenManager& m, Transform& t, Vec3 to, float duration);
/// World height (y) alone to `y`.
Tween MoveY(TweenManager& m, Transform& t, float y, float duration);
/// Local scale to `to`.
Tween Scale(TweenManager& m, Transform& t, Vec3 to, float duration);
/// Local rotation to Euler angles `to` (degrees).
Tween LocalRotate(TweenManager& m, Transform& t, Vec3 toEuler, float duration);
/// Local scale punched by `punch`.
Tween PunchScale(TweenManager& m, Transform& t, Vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1);
/// Local position punched by `punch`.
Tween PunchPosition(TweenManager& m, Transform& t, Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1);
/// An image's colour to `to`.
Tween Color(TweenManager& m, Image& image, engine::Color to, float duration);
/// An image's alpha to `alpha`.
Tween Fade(TweenManager& m, Image& image, float alpha, float duration);
/// A text's alpha to `alpha`.
Tween Fade(TweenManager& m, Text& text, float alpha, float duration);
/// An image's fill amount to `to`.
Tween Fill(TweenManager& m, Image& image, float to, float duration);
/// A rectangle's anchored position to `to`.
Tween AnchorPos(TweenManager& m, RectTransform& rect, Vec2 to, float duration);

}  // namespace Tweens
}  // namespace engine
