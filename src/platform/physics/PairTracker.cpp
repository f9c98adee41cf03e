#include "platform/physics/PairTracker.h"

#include <bit>

#include "platform/core/WrittenThrough.h"

namespace engine {

void PairTracker::Reserve(std::size_t pairs) {
    ReserveWrittenThrough(found_, pairs);
    ReserveWrittenThrough(touching_, pairs);
    ReserveWrittenThrough(next_, pairs);
    ReserveWrittenThrough(seen_, pairs);
    ReserveWrittenThrough(entered_, pairs);
    ReserveWrittenThrough(forgotten_, pairs);
    slots_.assign(std::bit_ceil(std::max<std::size_t>(16, 2 * pairs)), Slot{});
    stamp_ = 0;
    indexed_ = false;
}

void PairTracker::ForgetPair(ColliderId a, ColliderId b) {
    if (std::erase_if(touching_,
                      [&](const TouchingPair& pair) { return pair.a == a && pair.b == b; }) != 0) {
        indexed_ = false;
    }
}

void PairTracker::DropForgotten() {
    if (forgotten_.empty()) {
        return;
    }
    std::sort(forgotten_.begin(), forgotten_.end());
    auto forgotten = [this](ColliderId collider) {
        return std::binary_search(forgotten_.begin(), forgotten_.end(), collider);
    };
    if (std::erase_if(touching_, [&](const TouchingPair& pair) {
            return forgotten(pair.a) || forgotten(pair.b);
        }) != 0) {
        indexed_ = false;
    }
    forgotten_.clear();
}

void PairTracker::IndexTouching() {
    if (indexed_) {
        return;
    }
    indexed_ = true;
    if (slots_.size() < 2 * touching_.size() || slots_.empty()) {
        slots_.assign(std::bit_ceil(std::max<std::size_t>(16, 2 * touching_.size())), Slot{});
        stamp_ = 0;
    }
    if (++stamp_ == 0) {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        stamp_ = 1;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < touching_.size(); ++i) {
        std::size_t at = Home(touching_[i]);
        while (slots_[at].stamp == stamp_) {
            at = (at + 1) & mask;
        }
        slots_[at] = {stamp_, static_cast<std::uint32_t>(i)};
    }
}

std::size_t PairTracker::FindTouching(const TouchingPair& pair) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Home(pair); slots_[at].stamp == stamp_; at = (at + 1) & mask) {
        if (Same(touching_[slots_[at].index], pair)) {
            return slots_[at].index;
        }
    }
    return kNotFound;
}

void PairTracker::MatchFound() {
    IndexTouching();
    seen_.assign(touching_.size(), 0);
    entered_.clear();
    for (const TouchingPair& pair : found_) {
        const std::size_t index = FindTouching(pair);
        if (index == kNotFound) {
            entered_.push_back(pair);
        } else if (seen_[index] == 0) {
            seen_[index] = 1;
            touching_[index] = pair;  // this step's point and normal
        }
    }
    // Not a stable sort, which would take a buffer from the heap each step.
    std::sort(entered_.begin(), entered_.end(), Before);
    entered_.erase(std::unique(entered_.begin(), entered_.end(), Same), entered_.end());
}

}  // namespace engine
