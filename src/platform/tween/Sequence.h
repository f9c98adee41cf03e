#pragma once

#include <functional>

#include "platform/tween/Tween.h"

namespace engine {

/// A reference to a sequence: a tween that plays other tweens, intervals and callbacks on one
/// timeline. Build it right after `TweenManager::CreateSequence`; once it has been updated, or
/// has joined another sequence, it cannot change. A tween added to it must be fresh (not yet
/// updated, not in another sequence); from then on the sequence plays it. Misuse is reported
/// and changes nothing.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// Adds `tween` to start at the current end of the sequence.
    Sequence& Append(const Tween& tween);
    /// Adds `tween` to start together with the item added last.
    Sequence& Join(const Tween& tween);
    /// Adds `tween` to start `atSeconds` into the sequence, whatever its current length.
    Sequence& Insert(float atSeconds, const Tween& tween);
    /// Lengthens the sequence by `seconds` of waiting.
    Sequence& AppendInterval(float seconds);
    /// Adds a call at the current end of the sequence.
    Sequence& AppendCallback(std::function<void()> fn);

private:
    friend class TweenManager;
    using Tween::Tween;
};

}  // namespace engine
