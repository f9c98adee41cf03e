#include "platform/physics/PhysicsEventQueue.h"

namespace engine {

void PhysicsEventQueue::Push(const TriggerEvent& event) {
    entries_.push_back({false, event});
}

void PhysicsEventQueue::Push(const ContactEvent& event) {
    entries_.push_back({false, event});
}

bool PhysicsEventQueue::Names(const Entry& entry, ColliderId collider) {
    if (const auto* trigger = std::get_if<TriggerEvent>(&entry.event)) {
        return trigger->trigger == collider || trigger->other == collider;
    }
    const ContactEvent& contact = std::get<ContactEvent>(entry.event);
    return contact.a == collider || contact.b == collider;
}

void PhysicsEventQueue::Deliver(PhysicsEventListener* listener) {
    // Empties the queue even when a handler throws, so no event is delivered twice.
    struct Reset {
        PhysicsEventQueue& queue;
        ~Reset() {
            queue.entries_.clear();
            queue.next_ = 0;
        }
    } reset{*this};
    while (next_ < entries_.size()) {
        const Entry& entry = entries_[next_++];
        if (entry.dropped || listener == nullptr) {
            continue;
        }
        // A copy of the event: the handler may push, which can move the entries.
        if (const auto* trigger = std::get_if<TriggerEvent>(&entry.event)) {
            const TriggerEvent event = *trigger;
            listener->OnTrigger(event);
        } else {
            const ContactEvent event = std::get<ContactEvent>(entry.event);
            listener->OnContactEnter(event);
        }
    }
}

}  // namespace engine
