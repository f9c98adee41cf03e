/*
 * Routes global operator new and Bullet's allocator through one process-wide atomic count. A
 * counter object remembers that count when built and reports how far it has risen since, so
 * counters may overlap and allocations made by other threads are included. Frees are not
 * subtracted.
 */
#include "physics/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> allocations{0};

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here; asking for one byte gives a
    // zero-size new a real pointer.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void* BulletAllocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void BulletFree(void* p) {
    std::free(p);
}

// Bullet frees with the same malloc underneath, so installing this late is harmless.
const bool bulletHooked = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    return true;
}();

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine::test {

AllocationCounter::AllocationCounter() : start_(allocations.load()) {
    (void)bulletHooked;
}

std::size_t AllocationCounter::Count() const {
    return allocations.load() - start_;
}

}  // namespace engine::test
