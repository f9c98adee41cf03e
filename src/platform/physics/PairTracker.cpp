#include "platform/physics/PairTracker.h"

namespace engine {

void PairTracker::Reserve(std::size_t pairs) {
    found_.reserve(pairs);
    touching_.reserve(pairs);
    next_.reserve(pairs);
}

void PairTracker::ForgetPair(ColliderId a, ColliderId b) {
    std::erase_if(touching_, [&](const TouchingPair& pair) { return pair.a == a && pair.b == b; });
}

void PairTracker::SortFound() {
    std::sort(found_.begin(), found_.end(), Before);
    found_.erase(std::unique(found_.begin(), found_.end(), Same), found_.end());
}

}  // namespace engine
