#pragma once

#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace engine {

class TweenManager;
class TweenInstance;

/// A reference to a tween owned by a `TweenManager`: a slot plus the generation it had. It
/// reads as invalid once the tween has finished or been killed; configuring an invalid handle
/// does nothing. Configure a tween right after making it, before its first update and before
/// it joins a sequence. A handle must not be used after its manager is gone.
class Tween {
public:
    Tween() = default;

    /// True while the tween is waiting out its delay or playing.
    [[nodiscard]] bool IsValid() const;
    /// Seconds to wait before starting.
    Tween& SetDelay(float seconds);
    /// Shape of each pass; the default is `kDefaultEase` (punches: `Ease::Linear`).
    Tween& SetEase(Ease ease);
    /// Number of passes, each from the start again; -1 repeats until killed.
    Tween& SetLoops(int count);
    /// Step with real time (on through a time scale of 0) instead of game time, the default.
    /// Tweens inside a sequence follow the sequence's clock.
    Tween& SetUpdateRealTime(bool realTime);
    /// Called after every step, the last one included.
    Tween& OnUpdate(std::function<void()> fn);
    /// Called once at the end; not when the tween is killed or its target dies.
    Tween& OnComplete(std::function<void()> fn);
    /// Stops the tween; with `complete` it first jumps to its end and calls back.
    void Kill(bool complete = false);

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    Tween(TweenManager* manager_, uint32_t slot_, uint32_t generation_)
        : manager(manager_), slot(slot_), generation(generation_) {}
    [[nodiscard]] TweenInstance* Instance() const;

    TweenManager* manager = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

}  // namespace engine
