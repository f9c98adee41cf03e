/*
 * Keeps an element hopping by chaining one-shot punch tweens: each hop's completion callback
 * queues the next, so no per-frame update is needed. `Awake` has to record the resting position
 * before `Start` writes it back and begins the chain.
 */
#include "ui/AlertJumperController.h"

#include "platform/components/Tweens.h"
#include "platform/core/Scene.h"

namespace magbeads {

namespace {
constexpr float kJumpDelay = 2;
constexpr float kJumpDuration = 1;
constexpr int kJumpVibrato = 10;
constexpr float kJumpElasticity = 1;
}  // namespace

void AlertJumperController::Awake() {
    rect = GetObject().GetComponent<engine::RectTransform>();
    if (const engine::RectTransform* r = rect.Get())
        startPos = r->anchoredPosition;
}

void AlertJumperController::Start() {
    if (engine::RectTransform* r = rect.Get())
        r->anchoredPosition = startPos;
    JumpCycle();
}

void AlertJumperController::JumpCycle() {
    engine::RectTransform* r = rect.Get();
    auto* tweens = GetScene().GetService<engine::TweenManager>();
    if (r == nullptr || tweens == nullptr)
        return;
    // The callback holds a handle, not `this`: if the component is gone when the hop ends, `Get`
    // gives null and the chain stops there.
    engine::Handle<AlertJumperController> self(this);
    tweens
        ->Punch<engine::Vec2>(
            engine::Tweens::Of(*r), [r] { return r->anchoredPosition; },
            [r](engine::Vec2 v) { r->anchoredPosition = v; }, engine::Vec2{0, jumpAmount},
            kJumpDuration, kJumpVibrato, kJumpElasticity)
        .SetDelay(kJumpDelay)
        .OnComplete([self] {
            if (AlertJumperController* jumper = self.Get())
                jumper->JumpCycle();
        });
}

}  // namespace magbeads
