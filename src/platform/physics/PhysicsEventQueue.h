#pragma once

#include <cstddef>
#include <variant>
#include <vector>

#include "platform/core/WrittenThrough.h"
#include "platform/physics/PhysicsEvents.h"

namespace engine {

/// The events of a step waiting to be delivered, in order. Handlers may push more while the
/// queue is delivered (they come after the rest) and drop the ones not yet delivered.
class PhysicsEventQueue {
public:
    /// Makes room for `events` events up front.
    void Reserve(std::size_t events) { ReserveWrittenThrough(entries_, events); }
    void Push(const TriggerEvent& event);
    void Push(const ContactEvent& event);

    /// Drops every undelivered event that names `collider`, except trigger leaves, calling
    /// onEnterDropped with each trigger enter it drops.
    template <class EnterDropped>
    void DropFor(ColliderId collider, EnterDropped&& onEnterDropped);

    /// Delivers every event in order to `listener` (none when it is null), with those pushed
    /// meanwhile, then empties the queue.
    void Deliver(PhysicsEventListener* listener);
    /// Events not yet delivered.
    [[nodiscard]] std::size_t Pending() const { return entries_.size() - next_; }

private:
    struct Entry {
        bool dropped = false;
        std::variant<TriggerEvent, ContactEvent> event;
    };
    static bool Names(const Entry& entry, ColliderId collider);

    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};

template <class EnterDropped>
void PhysicsEventQueue::DropFor(ColliderId collider, EnterDropped&& onEnterDropped) {
    for (std::size_t i = next_; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.dropped || !Names(entry, collider)) {
            continue;
        }
        const auto* trigger = std::get_if<TriggerEvent>(&entry.event);
        if (trigger != nullptr && trigger->phase == TriggerPhase::Leave) {
            continue;
        }
        entry.dropped = true;
        if (trigger != nullptr && trigger->phase == TriggerPhase::Enter) {
            onEnterDropped(*trigger);
        }
    }
}

}  // namespace engine
