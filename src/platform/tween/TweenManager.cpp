/*
 * Keeps tweens in reusable slots and steps them in order of creation. Add fills a slot and appends
 * it to `order`; Update advances the top-level tweens, then Sweep releases those that have ended.
 * Handles name a slot and a generation, so a handle to an earlier tween stops matching once
 * Release raises the generation. Children of a sequence have slots of their own, but Update leaves
 * them to the sequence, and they are released along with it.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/tween/SequenceTween.h"

namespace engine {
namespace {

float CheckedStep(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

}  // namespace

TweenManager::~TweenManager() = default;

Tween TweenManager::Fade(TweenTarget target, const std::function<Color()>& getter,
                         const std::function<void(Color)>& setter, float alpha, float duration) {
    if (!getter || !setter) {
        ReportTweenError("Fade needs a getter and a setter; no tween made");
        return {};
    }
    return To<float>(
        std::move(target), [getter] { return getter().a; },
        [getter, setter](float a) {
            // The colour is read again on every step, so changes made elsewhere to red, green or
            // blue during the fade are kept.
            Color c = getter();
            c.a = a;
            setter(c);
        },
        alpha, duration);
}

Tween TweenManager::RotateBy(TweenTarget target, const std::function<Quat()>& getter,
                             const std::function<void(Quat)>& setter, Vec3 axis, float degrees,
                             float duration) {
    if (!getter || !setter) {
        ReportTweenError("RotateBy needs a getter and a setter; no tween made");
        return {};
    }
    // The angle is tweened from 0; the rotation it turns from is read when the tween starts.
    auto from = std::make_shared<Quat>();
    // Tweening a plain angle keeps whole turns: 360 degrees passes through 180, whereas the two
    // end rotations would be the same orientation and leave nothing to interpolate. Both lambdas
    // share `from`, so the setter sees the rotation the getter stored.
    return To<float>(
        std::move(target),
        [getter, from] {
            *from = getter();
            return 0.0f;
        },
        [setter, from, axis](float angle) { setter(*from * Quat::AngleAxis(angle, axis)); },
        degrees, duration);
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
    // The wait is the duration of a tween that animates nothing, and `fn` is its completion
    // callback. Even with 0 seconds it runs in an update, not here. The empty target has no key,
    // so killing by key never matches it.
    auto call = std::make_unique<TweenInstance>(TweenTarget{}, seconds);
    call->SetRealTime(realTime);
    call->SetOnComplete(std::move(fn));
    return Add(std::move(call));
}

Sequence TweenManager::CreateSequence(TweenTarget target) {
    Tween t = Add(std::make_unique<SequenceTween>(std::move(target)));
    return Sequence(t.manager, t.slot, t.generation);
}

int TweenManager::Kill(const void* key, bool complete) {
    if (key == nullptr) {
        ReportTweenError("Kill needs a target key; nothing killed");
        return 0;
    }
    // Serials only grow, so a tween made by a callback during this walk has a serial of at least
    // `before` and is passed over, even if it sits in a slot not yet visited.
    const unsigned long long before = nextSerial;
    int count = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        // Looked up by index each time because a callback may add tweens and reallocate `slots`;
        // the instance itself is on the heap and does not move.
        TweenInstance* t = slots[i].tween.get();
        if (t == nullptr || !t->IsPlaying() || t->Key() != key || t->Serial() >= before)
            continue;
        if (complete)
            t->Complete();
        t->Kill();
        ++count;
    }
    return count;
}

void TweenManager::Update(float gameDelta, float realDelta) {
    // A nested update would sweep and free tweens whose Advance is still on the call stack.
    if (updating) {
        ReportTweenError("Update called from inside a tween callback; ignored");
        return;
    }
    updating = true;
    const double game = CheckedStep(gameDelta);
    const double real = CheckedStep(realDelta);
    // Tweens made by callbacks are appended to `order` and wait for the next update.
    const size_t count = order.size();
    for (size_t i = 0; i < count; ++i) {
        TweenInstance* t = slots[order[i]].tween.get();
        // A child added to a sequence since the last sweep is still listed in `order`; stepping it
        // here as well would move it twice.
        if (t == nullptr || t->IsNested())
            continue;
        t->Advance(t->RunsOnRealTime() ? real : game);
    }
    Sweep();
    // Ended tweens are destroyed only now, once `order` and the slots are consistent again, since
    // destroying a callback also destroys whatever it captured.
    released.clear();
    updating = false;
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (uint32_t s : order) {
        const TweenInstance* t = slots[s].tween.get();
        if (t != nullptr && t->IsPlaying() && !t->IsNested())
            ++count;
    }
    return count;
}

Tween TweenManager::Add(std::unique_ptr<TweenInstance> tween) {
    uint32_t s = 0;
    if (freeSlots.empty()) {
        s = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    } else {
        s = freeSlots.back();
        freeSlots.pop_back();
    }
    tween->SetSerial(nextSerial++);
    slots[s].tween = std::move(tween);
    order.push_back(s);
    return Tween(this, s, slots[s].generation);
}

// A tween that has ended is still found until the sweep releases it, so callers that need a live
// one must also check IsPlaying.
TweenInstance* TweenManager::Find(uint32_t slot, uint32_t generation) const {
    if (slot >= slots.size() || slots[slot].generation != generation)
        return nullptr;
    return slots[slot].tween.get();
}

// Turns a handle into a sequence that may still be changed, or reports the reason and returns
// null. The manager is compared first because slot and generation numbers from another manager
// could match a tween here by chance.
SequenceTween* TweenManager::Editable(const Sequence& sequence, const char* operation) {
    TweenInstance* t =
        sequence.manager == this ? Find(sequence.slot, sequence.generation) : nullptr;
    SequenceTween* s = t != nullptr && t->IsPlaying() ? t->AsSequence() : nullptr;
    const std::string op = operation;
    if (s == nullptr) {
        ReportTweenError(op + " on a sequence that has ended or never existed");
        return nullptr;
    }
    if (s->HasAdvanced() || s->IsNested()) {
        ReportTweenError(op + " on a sequence that has started or joined another; not changed");
        return nullptr;
    }
    return s;
}

void TweenManager::Nest(const Sequence& sequence, const Tween& child, Placement placement,
                        double at) {
    // Indexed by the value of Placement, so the names must stay in the order of that enum.
    const char* names[] = {"Append", "Join", "Insert"};
    const std::string op = names[static_cast<int>(placement)];
    SequenceTween* s = Editable(sequence, op.c_str());
    if (s == nullptr)
        return;
    TweenInstance* c = child.manager == this ? Find(child.slot, child.generation) : nullptr;
    if (c == nullptr || !c->IsPlaying()) {
        ReportTweenError(op + " of a tween that has ended or belongs to no manager here");
    } else if (c == s) {
        // Together with the refusal of nested children here and of nested sequences in Editable,
        // this keeps sequences a tree without cycles, so Release reaches each child once.
        ReportTweenError(op + " of a sequence into itself; not changed");
    } else if (c->IsNested()) {
        ReportTweenError(op + " of a tween that is already in a sequence; not changed");
    } else if (c->HasAdvanced()) {
        ReportTweenError(op + " of a tween that has started playing; it plays on its own");
    } else {
        // Marked before it is placed, so an endless child is already down to one pass and its Span
        // is finite. If the sequence is 2 s long and its last item starts at 1.5 s, Append starts
        // the child at 2 and Join at 1.5.
        c->MarkNested();
        double start = placement == Placement::Append ? s->End()
                       : placement == Placement::Join ? s->LastStart()
                                                      : at;
        s->AddTween(start, *c, child.slot);
    }
}

void TweenManager::Sweep() {
    // Nested children leave `order` here but keep their slots until their sequence is released.
    // The tweens that remain keep their relative order, on which the stepping order depends.
    auto gone = std::remove_if(order.begin(), order.end(), [this](uint32_t s) {
        const TweenInstance* t = slots[s].tween.get();
        // Null: a child freed with its sequence earlier in this walk.
        if (t == nullptr || t->IsNested())
            return true;
        if (t->IsPlaying())
            return false;
        Release(s);
        return true;
    });
    order.erase(gone, order.end());
}

void TweenManager::Release(uint32_t slot) {
    Slot& entry = slots[slot];
    if (SequenceTween* s = entry.tween->AsSequence()) {
        // Children go first, while the sequence that holds the list of their slots is still in
        // place.
        for (uint32_t child : s->ChildSlots())
            Release(child);
    }
    released.push_back(std::move(entry.tween));
    // If slot 3 held generation 1, its next tween gets generation 2, and a handle with 3 and 1 now
    // finds null.
    ++entry.generation;
    freeSlots.push_back(slot);
}

}  // namespace engine
