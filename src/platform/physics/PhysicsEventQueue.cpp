#include "platform/physics/PhysicsEventQueue.h"

namespace engine {

void PhysicsEventQueue::Push(const TriggerEvent& event) {
    Entry& entry = entries_.emplace_back();
    entry.trigger = event;
}

void PhysicsEventQueue::Push(const ContactEvent& event) {
    Entry& entry = entries_.emplace_back();
    entry.isContact = true;
    entry.contact = event;
}

bool PhysicsEventQueue::Names(const Entry& entry, ColliderId collider) {
    return entry.isContact ? entry.contact.a == collider || entry.contact.b == collider
                           : entry.trigger.trigger == collider || entry.trigger.other == collider;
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
        // A copy: the handler may push, which can move the entries.
        const Entry entry = entries_[next_++];
        if (entry.dropped || listener == nullptr) {
            continue;
        }
        if (entry.isContact) {
            listener->OnContactEnter(entry.contact);
        } else {
            listener->OnTrigger(entry.trigger);
        }
    }
}

}  // namespace engine
