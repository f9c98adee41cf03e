/*
 * Passes the building calls of a sequence handle on to its TweenManager. Tweens go through Nest,
 * while intervals and callbacks are added directly to the SequenceTween that Editable returns.
 * Each call returns the handle even after reporting misuse, so the rest of a chain still runs.
 */
#include "platform/tween/Sequence.h"

#include <cmath>
#include <string>

#include "platform/tween/SequenceTween.h"
#include "platform/tween/TweenError.h"
#include "platform/tween/TweenManager.h"

namespace engine {
namespace {

// Must pass before `manager` is dereferenced; `operation` begins the message, as in "Append on an
// empty sequence handle".
bool HasManager(const TweenManager* manager, const char* operation) {
    if (manager == nullptr)
        ReportTweenError(std::string(operation) + " on an empty sequence handle");
    return manager != nullptr;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (HasManager(manager, "Append")) {
        manager->Nest(*this, tween, TweenManager::Placement::Append, 0);
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (HasManager(manager, "Join"))
        manager->Nest(*this, tween, TweenManager::Placement::Join, 0);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    // The finite test is needed besides the sign test, since NaN < 0 is false.
    if (!std::isfinite(atSeconds) || atSeconds < 0) {
        ReportTweenError("Insert needs a finite time >= 0; not changed");
    } else if (HasManager(manager, "Insert")) {
        manager->Nest(*this, tween, TweenManager::Placement::At, atSeconds);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        ReportTweenError("AppendInterval needs a finite number of seconds >= 0; not changed");
    } else if (HasManager(manager, "AppendInterval")) {
        // A null result means the sequence is left unchanged.
        if (SequenceTween* s = manager->Editable(*this, "AppendInterval"))
            s->AddInterval(seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (HasManager(manager, "AppendCallback")) {
        if (SequenceTween* s = manager->Editable(*this, "AppendCallback")) {
            // The callback has no length, so it does not push back what is appended next.
            s->AddCallback(s->End(), std::move(fn));
        }
    }
    return *this;
}

}  // namespace engine
