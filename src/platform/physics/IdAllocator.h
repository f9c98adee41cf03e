#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Hands out slot indices with generations: a freed slot is reused (newest free first) under a
/// new generation, so old handles to it stop matching. Generation 0 is never used.
class IdAllocator {
public:
    /// A slot index and the generation it now has.
    struct Slot {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };

    /// Makes room for `count` slots without reallocating later.
    void Reserve(std::size_t count);
    /// A free slot, reused when one is free, otherwise a new one.
    [[nodiscard]] Slot Allocate();
    /// Frees a live slot; its current generation becomes stale.
    void Release(std::uint32_t index);
    /// True while `index` is live under `generation`.
    [[nodiscard]] bool IsLive(std::uint32_t index, std::uint32_t generation) const;
    /// Number of slots ever handed out (live or free); indices are below it.
    [[nodiscard]] std::size_t SlotCount() const { return generations_.size(); }
    /// Number of live slots.
    [[nodiscard]] std::size_t LiveCount() const { return generations_.size() - free_.size(); }

private:
    std::vector<std::uint32_t> generations_;
    std::vector<bool> live_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine
