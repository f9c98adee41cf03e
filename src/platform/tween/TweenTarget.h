#pragma once

#include <functional>

namespace engine {

/// What a tween animates, as the tween library sees it: a key to kill it by and a liveness test.
/// Adapters for transforms, images and other components build these from handles.
struct TweenTarget {
    TweenTarget() = default;
    /// A target known by `key_`, alive while `alive_` says so (always when it is empty).
    TweenTarget(const void* key_, std::function<bool()> alive_ = {})
        : key(key_), alive(std::move(alive_)) {}

    /// Identity that `TweenManager::Kill` matches; null for a tween that belongs to nothing.
    const void* key = nullptr;
    /// True while the target exists, checked before every step; empty means it always does.
    std::function<bool()> alive;
};

}  // namespace engine
