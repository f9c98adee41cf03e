#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace engine {

/// Base of everything a handle can point at (objects and components). Registers itself in the
/// process-wide slot table on construction and frees its slot on destruction, so every handle
/// to it reads empty from then on.
class Entity {
public:
    Entity();
    Entity(const Entity&);
    Entity& operator=(const Entity&) { return *this; }
    virtual ~Entity();

    /// Slot index in the entity table.
    [[nodiscard]] uint32_t SlotIndex() const { return slot_; }
    /// Generation of the slot when this entity took it.
    [[nodiscard]] uint32_t SlotGeneration() const { return generation_; }

private:
    uint32_t slot_;
    uint32_t generation_;
};

/// The process-wide table of live entities, indexed by slot.
class EntityTable {
public:
    /// The one table; inline, since every handle lookup goes through it.
    static EntityTable& Instance() {
        static EntityTable table;
        return table;
    }
    [[nodiscard]] Entity* Lookup(uint32_t slot, uint32_t generation) const {
        if (slot >= entries_.size())
            return nullptr;
        const auto& e = entries_[slot];
        return e.generation == generation ? e.entity : nullptr;
    }
    /// Number of live entities, for leak checks.
    [[nodiscard]] size_t LiveCount() const { return entries_.size() - free_.size(); }

    /// Entities expected at once, which the table holds without moving: the shipped scene's
    /// templates, interface and largest level come to about 4,100.
    static constexpr size_t kExpectedEntities = 8192;

private:
    friend class Entity;
    EntityTable();
    struct Entry {
        Entity* entity = nullptr;
        uint32_t generation = 1;
    };
    void Acquire(Entity* e, uint32_t& slot, uint32_t& generation);
    void Release(uint32_t slot);
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
};

/// A reference to an object or component that reads as empty once its target is destroyed:
/// an entity slot plus the generation it had. Empty by default.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target != nullptr) {
            slot_ = target->SlotIndex();
            generation_ = target->SlotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    /// The target, or nullptr once it is destroyed (or when the handle was never set).
    [[nodiscard]] T* Get() const {
        if (slot_ == kNoSlot)
            return nullptr;
        return static_cast<T*>(EntityTable::Instance().Lookup(slot_, generation_));
    }
    [[nodiscard]] bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Handle& o) const {
        return slot_ == o.slot_ && generation_ == o.generation_;
    }
    void Reset() { *this = Handle(); }

private:
    static constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();
    uint32_t slot_ = kNoSlot;
    uint32_t generation_ = 0;
};

}  // namespace engine
