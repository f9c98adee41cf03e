/*
 * Plays tweens and callbacks from one list sorted by start time. AddTween and AddCallback insert
 * through Place, which also stretches the duration; Seek walks the list and passes time on to the
 * children; Rewind clears each item's progress for another pass.
 */
#include "platform/tween/SequenceTween.h"

#include <algorithm>

namespace engine {

SequenceTween::SequenceTween(TweenTarget target) : TweenInstance(std::move(target), 0) {}

void SequenceTween::AddTween(double start, TweenInstance& child, uint32_t slot) {
    childSlots.push_back(slot);
    Item item;
    item.start = start;
    item.tween = &child;
    Place(std::move(item), child.Span());
}

void SequenceTween::AddCallback(double start, std::function<void()> fn) {
    Item item;
    item.start = start;
    item.call = std::move(fn);
    Place(std::move(item), 0);
}

void SequenceTween::AddInterval(double seconds) {
    SetDuration(Duration() + seconds);
}

void SequenceTween::Kill() {
    if (!IsPlaying())
        return;
    TweenInstance::Kill();
    for (Item& item : items) {
        if (item.tween != nullptr)
            item.tween->Kill();
    }
}

void SequenceTween::Seek(double passTime, bool passEnd) {
    for (Item& item : items) {
        // The list is sorted, so nothing after the first item not yet due can be due. At the pass
        // end every item counts as due.
        if (!passEnd && item.start > passTime)
            break;
        if (item.done)
            continue;
        if (item.tween == nullptr) {
            // Marked before the call, so a callback that leads back into Seek does not run twice.
            item.done = true;
            if (item.call)
                item.call();
        } else if (passEnd) {
            item.tween->Complete();
            item.done = true;
        } else {
            double local = passTime - item.start;
            // Advance takes a step, not a position: an item starting at 1 gets 0.5 at time 1.5,
            // then 0.25 at 1.75.
            item.tween->Advance(local - item.played);
            item.played = local;
            item.done = !item.tween->IsPlaying();
        }
        // A callback or child may have killed this sequence; the remaining items must then not
        // play.
        if (!IsPlaying())
            return;
    }
}

void SequenceTween::Rewind() {
    for (Item& item : items) {
        item.played = 0;
        item.done = false;
        if (item.tween != nullptr)
            item.tween->Restart();
    }
}

void SequenceTween::Place(Item item, double length) {
    // Records the item added last, even when it starts earlier than others; AddInterval leaves it
    // alone.
    lastStart = item.start;
    SetDuration(std::max(Duration(), item.start + length));
    // upper_bound places an item behind those with an equal start, so they play in the order they
    // were added.
    auto at = std::upper_bound(items.begin(), items.end(), item.start,
                               [](double s, const Item& other) { return s < other.start; });
    items.insert(at, std::move(item));
}

}  // namespace engine
