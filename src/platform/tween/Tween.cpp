/*
 * Forwards each handle call to the tween instance that the manager still holds for the handle's
 * slot and generation. The lookup is repeated on every call, so a default or outdated handle finds
 * null and the call does nothing.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenInstance.h"
#include "platform/tween/TweenManager.h"

namespace engine {

bool Tween::IsValid() const {
    TweenInstance* t = Instance();
    return t != nullptr && t->IsPlaying();
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenInstance* t = Instance())
        t->SetDelay(seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenInstance* t = Instance())
        t->SetEase(ease);
    return *this;
}

Tween& Tween::SetLoops(int count) {
    if (TweenInstance* t = Instance())
        t->SetLoops(count);
    return *this;
}

Tween& Tween::SetUpdateRealTime(bool realTime) {
    TweenInstance* t = Instance();
    if (t != nullptr && !t->IsNested())
        t->SetRealTime(realTime);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenInstance* t = Instance())
        t->SetOnUpdate(std::move(fn));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenInstance* t = Instance())
        t->SetOnComplete(std::move(fn));
    return *this;
}

void Tween::Kill(bool complete) {
    TweenInstance* t = Instance();
    if (t == nullptr)
        return;
    // Completing already takes a playing tween out of the playing state, so the base Kill that
    // follows changes nothing; without `complete`, that Kill alone stops the tween and skips its
    // completion callback.
    if (complete)
        t->Complete();
    t->Kill();
}

TweenInstance* Tween::Instance() const {
    return manager != nullptr ? manager->Find(slot, generation) : nullptr;
}

}  // namespace engine
