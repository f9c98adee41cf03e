/*
 * Gives entities their slots and lends slot tables to scenes from a process-wide pool. Join takes
 * a slot and the entity's destructor returns it, so a table must outlive its entities and go back
 * to the pool only once they are gone.
 */
#include "platform/core/Handle.h"

#include <memory>
#include <mutex>

#include "platform/core/WrittenThrough.h"

namespace engine {
namespace {

struct TablePool {
    std::mutex mutex;
    // Owns every table made; idle only points at those free to lend.
    std::vector<std::unique_ptr<EntityTable>> all;
    std::vector<EntityTable*> idle;
};

TablePool& Pool() {
    static TablePool pool;
    return pool;
}

}  // namespace

Entity::~Entity() {
    if (table_ != nullptr)
        table_->Release(slot_);
}

void Entity::Join(EntityTable& table) {
    if (table_ != nullptr)
        return;
    table_ = &table;
    table.Acquire(this, slot_, generation_);
}

EntityTable& EntityTable::Borrow() {
    TablePool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    if (pool.idle.empty()) {
        pool.all.push_back(std::unique_ptr<EntityTable>(new EntityTable()));
        return *pool.all.back();
    }
    EntityTable* table = pool.idle.back();
    pool.idle.pop_back();
    return *table;
}

void EntityTable::GiveBack(EntityTable& table) {
    TablePool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    pool.idle.push_back(&table);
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
    // Makes old handles miss: a handle holding generation 1 finds 2 here after the release, and
    // still misses once another entity reuses the slot.
    ++e.generation;
    free_.push_back(slot);
}

}  // namespace engine
