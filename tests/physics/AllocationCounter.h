#pragma once

#include <cstddef>

namespace engine::test {

/// Counts heap allocations made through operator new and through Bullet's allocator while
/// it lives (the counting hooks are installed for the whole test program).
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter() = default;
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Allocations since construction.
    [[nodiscard]] std::size_t Count() const;

private:
    std::size_t start_;
};

}  // namespace engine::test
