/*
 * Hands out slots as an index with a generation. A released index is reused, last one first, under
 * a new generation, so IsLive turns down the id held before.
 */
#include "platform/physics/IdAllocator.h"

#include <stdexcept>

#include "platform/core/WrittenThrough.h"

namespace engine {

void IdAllocator::Reserve(std::size_t count) {
    ReserveWrittenThrough(generations_, count);
    ReserveWrittenThrough(live_, count);
    ReserveWrittenThrough(free_, count);
}

IdAllocator::Slot IdAllocator::Allocate() {
    if (!free_.empty()) {
        std::uint32_t index = free_.back();
        free_.pop_back();
        std::uint32_t& generation = generations_[index];
        // Skips 0 when the count wraps, since IsLive takes generation 0 for no id.
        generation = generation == UINT32_MAX ? 1 : generation + 1;
        live_[index] = true;
        return {index, generation};
    }
    if (generations_.size() >= UINT32_MAX) {
        throw std::length_error("IdAllocator: out of slots");
    }
    generations_.push_back(1);
    live_.push_back(true);
    return {static_cast<std::uint32_t>(generations_.size() - 1), 1};
}

void IdAllocator::Release(std::uint32_t index) {
    // Releasing a slot twice would put its index in free_ twice, and two later owners would share
    // it.
    if (index >= live_.size() || !live_[index]) {
        throw std::logic_error("IdAllocator::Release: slot is not live");
    }
    live_[index] = false;
    free_.push_back(index);
}

bool IdAllocator::IsLive(std::uint32_t index, std::uint32_t generation) const {
    return generation != 0 && index < generations_.size() && live_[index] &&
           generations_[index] == generation;
}

}  // namespace engine
