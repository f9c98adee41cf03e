#pragma once

#include <cstdint>

namespace engine {

/// A handle to something a PhysicsWorld owns: a slot index plus the generation of that slot, so a
/// handle kept after its target was destroyed reads as stale even when the slot is reused.
template <typename Tag>
struct PhysicsId {
    /// Slot in the world's table.
    std::uint32_t index = 0;
    /// 0 for an empty handle; a slot's generation grows each time it is reused.
    std::uint32_t generation = 0;

    /// True for the empty handle, which never names anything.
    [[nodiscard]] constexpr bool IsNull() const { return generation == 0; }
    /// The handle packed into 64 bits (0 for the empty handle), for code that stores plain ints.
    [[nodiscard]] constexpr std::uint64_t ToBits() const {
        return (std::uint64_t{generation} << 32) | index;
    }
    /// The handle packed by `ToBits`.
    [[nodiscard]] static constexpr PhysicsId FromBits(std::uint64_t bits) {
        return {static_cast<std::uint32_t>(bits & 0xffffffffu),
                static_cast<std::uint32_t>(bits >> 32)};
    }
    constexpr bool operator==(const PhysicsId&) const = default;
    /// Orders by slot, then generation.
    constexpr bool operator<(const PhysicsId& other) const {
        return index != other.index ? index < other.index : generation < other.generation;
    }
};

struct BodyIdTag;
struct ColliderIdTag;

/// A rigid body of a PhysicsWorld.
using BodyId = PhysicsId<BodyIdTag>;
/// A collider of a PhysicsWorld, on a body or static.
using ColliderId = PhysicsId<ColliderIdTag>;

}  // namespace engine
