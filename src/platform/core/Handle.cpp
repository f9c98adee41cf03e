/*
 * Gives an entity a slot in the process-wide table when it is constructed and takes the slot back
 * on destruction, reusing freed slots, the latest first.
 */
#include "platform/core/Handle.h"

#include "platform/core/WrittenThrough.h"

namespace engine {

Entity::Entity() {
    EntityTable::Instance().Acquire(this, slot_, generation_);
}

// A copy takes a slot of its own, so handles to the source never reach it.
Entity::Entity(const Entity&) : Entity() {}

Entity::~Entity() {
    EntityTable::Instance().Release(slot_);
}

EntityTable::EntityTable() {
    ReserveWrittenThrough(entries_, kExpectedEntities);
    ReserveWrittenThrough(free_, kExpectedEntities);
}

void EntityTable::Acquire(Entity* e, uint32_t& slot, uint32_t& generation) {
    if (free_.empty()) {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    entries_[slot].entity = e;
    generation = entries_[slot].generation;
}

void EntityTable::Release(uint32_t slot) {
    auto& e = entries_[slot];
    e.entity = nullptr;
    // A handle holding slot 5 and generation 1 now finds 2 there and reads empty, even after the
    // slot is reused.
    ++e.generation;
    free_.push_back(slot);
}

}  // namespace engine
