#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class EntityTable;

/// Base of everything a handle can point at (objects and components). Takes a slot in its
/// scene's entity table when it joins the scene (an object at once, a component when it is
/// attached) and frees it on destruction, so every handle to it reads empty from then on.
class Entity {
public:
    Entity() = default;
    Entity(const Entity&) {}
    Entity& operator=(const Entity&) { return *this; }
    virtual ~Entity();

    /// The table of the scene this entity joined; nullptr before it joins one.
    [[nodiscard]] EntityTable* Table() const { return table_; }
    /// Slot index in the entity table.
    [[nodiscard]] uint32_t SlotIndex() const { return slot_; }
    /// Generation of the slot when this entity took it.
    [[nodiscard]] uint32_t SlotGeneration() const { return generation_; }

protected:
    /// Takes a slot in `table` (once; an entity stays in the scene it joined).
    void Join(EntityTable& table);

private:
    EntityTable* table_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

/// One scene's table of live entities, indexed by slot. Tables are lent to scenes and taken
/// back when a scene ends, never freed: a handle that outlives its scene still reads a table,
/// whose slot generations have moved on, and so reads empty.
class EntityTable {
public:
    /// A table with no live entity, for a new scene.
    [[nodiscard]] static EntityTable& Borrow();
    /// Takes back a table all of whose entities are gone.
    static void GiveBack(EntityTable& table);

    [[nodiscard]] Entity* Lookup(uint32_t slot, uint32_t generation) const {
        if (slot >= entries_.size())
            return nullptr;
        const auto& e = entries_[slot];
        return e.generation == generation ? e.entity : nullptr;
    }
    /// Number of live entities, for leak checks.
    [[nodiscard]] size_t LiveCount() const { return entries_.size() - free_.size(); }

    /// Entities expected at once, which the table holds without moving: room for the shipped
    /// scene's templates, interface and largest level, with a margin.
    static constexpr size_t kExpectedEntities = 8192;

    EntityTable(const EntityTable&) = delete;
    EntityTable& operator=(const EntityTable&) = delete;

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

/// A reference to an object or component that reads as empty once its target is destroyed: the
/// entity table of the target's scene, a slot in it and the generation the slot had. Slots of
/// one scene mean nothing in another, so a handle only ever finds its own scene's entities.
/// Empty by default, and when taken of an entity that has not joined a scene.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target != nullptr) {
            table_ = target->Table();
            slot_ = target->SlotIndex();
            generation_ = target->SlotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    /// The target, or nullptr once it is destroyed (or when the handle was never set).
    [[nodiscard]] T* Get() const {
        if (table_ == nullptr)
            return nullptr;
        return static_cast<T*>(table_->Lookup(slot_, generation_));
    }
    [[nodiscard]] bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Handle& o) const {
        return table_ == o.table_ && slot_ == o.slot_ && generation_ == o.generation_;
    }
    void Reset() { *this = Handle(); }

private:
    EntityTable* table_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
