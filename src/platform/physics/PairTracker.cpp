#include "platform/physics/PairTracker.h"

#include "platform/core/WrittenThrough.h"

namespace engine {

void PairTracker::Reserve(std::size_t pairs) {
    ReserveWrittenThrough(found_, pairs);
    ReserveWrittenThrough(touching_, pairs);
    ReserveWrittenThrough(next_, pairs);
    ReserveWrittenThrough(seen_, pairs);
    ReserveWrittenThrough(entered_, pairs);
    ReserveWrittenThrough(forgotten_, pairs);
}

void PairTracker::ForgetPair(ColliderId a, ColliderId b) {
    std::erase_if(touching_, [&](const TouchingPair& pair) { return pair.a == a && pair.b == b; });
}

void PairTracker::DropForgotten() {
    if (forgotten_.empty()) {
        return;
    }
    std::sort(forgotten_.begin(), forgotten_.end());
    auto forgotten = [this](ColliderId collider) {
        return std::binary_search(forgotten_.begin(), forgotten_.end(), collider);
    };
    std::erase_if(touching_,
                  [&](const TouchingPair& pair) { return forgotten(pair.a) || forgotten(pair.b); });
    forgotten_.clear();
}

void PairTracker::MatchFound() {
    seen_.assign(touching_.size(), 0);
    entered_.clear();
    for (const TouchingPair& pair : found_) {
        const auto at = std::lower_bound(touching_.begin(), touching_.end(), pair, Before);
        if (at == touching_.end() || !Same(*at, pair)) {
            entered_.push_back(pair);
            continue;
        }
        const auto index = static_cast<std::size_t>(at - touching_.begin());
        if (seen_[index] == 0) {
            seen_[index] = 1;
            *at = pair;  // this step's point and normal
        }
    }
    // Not a stable sort, which would take a buffer from the heap each step.
    std::sort(entered_.begin(), entered_.end(), Before);
    entered_.erase(std::unique(entered_.begin(), entered_.end(), Same), entered_.end());
}

}  // namespace engine
