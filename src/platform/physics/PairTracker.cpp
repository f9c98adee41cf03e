#include "platform/physics/PairTracker.h"

#include <bit>

#include "platform/core/WrittenThrough.h"

namespace engine {

void PairTracker::Reserve(std::size_t pairs) {
    ReserveWrittenThrough(entries_, pairs);
    ReserveWrittenThrough(points_, pairs);
    ReserveWrittenThrough(freeSlots_, pairs);
    ReserveWrittenThrough(reports_, pairs);
    ReserveWrittenThrough(dropped_, pairs);
    ReserveWrittenThrough(forgotten_, pairs);
    Rehash(2 * pairs);
}

void PairTracker::BeginStep() {
    DropForgotten();
    if (++stamp_ == 0) {
        // After 2^32 steps: no pair may read as added by a step long past.
        for (Entry& entry : entries_) {
            entry.seen = 0;
        }
        stamp_ = 1;
    }
}

void PairTracker::ForgetPair(ColliderId a, ColliderId b) {
    if (const std::uint32_t slot = Find(a, b); slot != kNotFound) {
        Remove(slot);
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
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        const Entry& entry = entries_[slot];
        if (entry.live && (forgotten(entry.a) || forgotten(entry.b))) {
            Remove(slot);
        }
    }
    forgotten_.clear();
}

std::uint32_t PairTracker::Find(ColliderId a, ColliderId b) const {
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t at = Home(a, b); cells_[at] != 0; at = (at + 1) & mask) {
        if (Holds(cells_[at] - 1, a, b)) {
            return cells_[at] - 1;
        }
    }
    return kNotFound;
}

std::uint32_t PairTracker::Insert(ColliderId a, ColliderId b) {
    if (2 * (live_ + 1) > cells_.size()) {
        Rehash(4 * (live_ + 1));
    }
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
        points_.emplace_back();
    }
    entries_[slot] = {a, b, 0, true, false, false};
    points_[slot] = {a, b, {}, {}};
    ++live_;
    const std::size_t mask = cells_.size() - 1;
    std::size_t at = Home(a, b);
    while (cells_[at] != 0) {
        at = (at + 1) & mask;
    }
    cells_[at] = slot + 1;
    return slot;
}

void PairTracker::Remove(std::uint32_t slot) {
    Unindex(slot);
    entries_[slot].live = false;
    freeSlots_.push_back(slot);
    --live_;
}

void PairTracker::Unindex(std::uint32_t slot) {
    const Entry& entry = entries_[slot];
    const std::size_t mask = cells_.size() - 1;
    std::size_t hole = Home(entry.a, entry.b);
    while (cells_[hole] != slot + 1) {
        hole = (hole + 1) & mask;
    }
    // Later cells of the run whose home is not between the hole and themselves move into it, so
    // that every pair stays reachable from its home without gaps.
    for (std::size_t at = (hole + 1) & mask; cells_[at] != 0; at = (at + 1) & mask) {
        const Entry& moved = entries_[cells_[at] - 1];
        const std::size_t home = Home(moved.a, moved.b);
        const bool homeInRun =
            hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
        if (!homeInRun) {
            cells_[hole] = cells_[at];
            hole = at;
        }
    }
    cells_[hole] = 0;
}

void PairTracker::Rehash(std::size_t cells) {
    cells_.assign(std::bit_ceil(std::max<std::size_t>(16, cells)), 0);
    const std::size_t mask = cells_.size() - 1;
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        const Entry& entry = entries_[slot];
        if (!entry.live) {
            continue;
        }
        std::size_t at = Home(entry.a, entry.b);
        while (cells_[at] != 0) {
            at = (at + 1) & mask;
        }
        cells_[at] = slot + 1;
    }
}

}  // namespace engine
