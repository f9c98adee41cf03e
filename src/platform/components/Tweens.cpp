/*
 * Builds tweens that animate one property of a transform, image, text or rectangle, leaving the
 * timing to a TweenManager. A shorthand hands the manager a target from Of, a getter, a setter and
 * the end value or punch. The getter and setter hold a raw pointer that does not keep the object
 * alive, so the target's liveness check has to answer before they are used. Transforms are written
 * through their setters, the interface classes straight into their fields.
 */
#include "platform/components/Tweens.h"

namespace engine::Tweens {

// The handle goes to the owning object while the key stays the transform's address. It reads empty
// when the object is freed, not when it is merely deactivated.
TweenTarget Of(Transform& t) {
    Handle<Object> h(&t.GetObject());
    return TweenTarget(&t, [h] { return h.IsValid(); });
}

// Disabling the component does not end its tweens, since the handle only tells whether it still
// exists.
TweenTarget Of(Component& c) {
    Handle<Component> h(&c);
    return TweenTarget(&c, [h] { return h.IsValid(); });
}

Tween Move(TweenManager& m, Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return m.To<Vec3>(
        Of(t), [p] { return p->Position(); }, [p](Vec3 v) { p->SetPosition(v); }, to, duration);
}

Tween LocalMove(TweenManager& m, Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return m.To<Vec3>(
        Of(t), [p] { return p->LocalPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); }, to,
        duration);
}

Tween MoveY(TweenManager& m, Transform& t, float y, float duration) {
    Transform* p = &t;
    return m.To<float>(
        Of(t), [p] { return p->Position().y; },
        [p](float v) {
            // The position is read afresh on each write, so x and z moved by other code are kept:
            // at (3, 0, 5) a value of 2 writes (3, 2, 5).
            Vec3 pos = p->Position();
            pos.y = v;
            p->SetPosition(pos);
        },
        y, duration);
}

Tween Scale(TweenManager& m, Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return m.To<Vec3>(
        Of(t), [p] { return p->LocalScale(); }, [p](Vec3 v) { p->SetLocalScale(v); }, to, duration);
}

// The angles become one quaternion up front, which holds an orientation and no count of turns: (0,
// 360, 0) ends where (0, 0, 0) does and cannot ask for a full spin.
Tween LocalRotate(TweenManager& m, Transform& t, Vec3 toEuler, float duration) {
    Transform* p = &t;
    return m.To<Quat>(
        Of(t), [p] { return p->LocalRotation(); }, [p](Quat q) { p->SetLocalRotation(q); },
        Quat::Euler(toEuler), duration);
}

Tween PunchScale(TweenManager& m, Transform& t, Vec3 punch, float duration, int vibrato,
                 float elasticity) {
    Transform* p = &t;
    return m.Punch<Vec3>(
        Of(t), [p] { return p->LocalScale(); }, [p](Vec3 v) { p->SetLocalScale(v); }, punch,
        duration, vibrato, elasticity);
}

Tween PunchPosition(TweenManager& m, Transform& t, Vec3 punch, float duration, int vibrato,
                    float elasticity) {
    Transform* p = &t;
    return m.Punch<Vec3>(
        Of(t), [p] { return p->LocalPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); }, punch,
        duration, vibrato, elasticity);
}

// Inside this namespace the function name Color hides the type, hence the qualified engine::Color.
Tween Color(TweenManager& m, Image& image, engine::Color to, float duration) {
    Image* p = &image;
    return m.To<engine::Color>(
        Of(image), [p] { return p->color; }, [p](engine::Color c) { p->color = c; }, to, duration);
}

// The setter stores all four channels, not alpha alone, so it also writes red, green and blue.
Tween Fade(TweenManager& m, Image& image, float alpha, float duration) {
    Image* p = &image;
    return m.Fade(
        Of(image), [p] { return p->color; }, [p](engine::Color c) { p->color = c; }, alpha,
        duration);
}

Tween Fade(TweenManager& m, Text& text, float alpha, float duration) {
    Text* p = &text;
    return m.Fade(
        Of(text), [p] { return p->color; }, [p](engine::Color c) { p->color = c; }, alpha,
        duration);
}

// The amount is stored as given, with no clamping here.
Tween Fill(TweenManager& m, Image& image, float to, float duration) {
    Image* p = &image;
    return m.To<float>(
        Of(image), [p] { return p->fillAmount; }, [p](float v) { p->fillAmount = v; }, to,
        duration);
}

Tween AnchorPos(TweenManager& m, RectTransform& rect, Vec2 to, float duration) {
    RectTransform* p = &rect;
    return m.To<Vec2>(
        Of(rect), [p] { return p->anchoredPosition; }, [p](Vec2 v) { p->anchoredPosition = v; }, to,
        duration);
}

}  // namespace engine::Tweens
