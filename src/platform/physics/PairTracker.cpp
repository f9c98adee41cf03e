/*
 * Turns each step's touching pairs into enter, stay and leave reports. BeginStep opens a step, Add
 * stamps the pairs found in it and files the new ones, and EndStep marks unstamped pairs of awake
 * watches as leaving, gathers stays and leaves, and delivers everything sorted. A slot index ties
 * together a pair's entry, contact point, hash cell and places in the watch lists, so Insert and
 * Remove must keep all of these in agreement.
 */
#include "platform/physics/PairTracker.h"

#include <bit>

#include "platform/core/WrittenThrough.h"

namespace engine {

void PairTracker::Reserve(std::size_t pairs, std::size_t watches) {
    ReserveWrittenThrough(entries_, pairs);
    ReserveWrittenThrough(points_, pairs);
    ReserveWrittenThrough(freeSlots_, pairs);
    ReserveWrittenThrough(watches_, watches);
    ReserveWrittenThrough(watched_, watches);
    ReserveWrittenThrough(heard_, pairs);
    ReserveWrittenThrough(leaving_, pairs);
    ReserveWrittenThrough(reports_, pairs);
    ReserveWrittenThrough(dropped_, pairs);
    ReserveWrittenThrough(forgotten_, pairs);
    // Insert keeps the table at most half full, so twice the pairs avoids a later rehash: 100
    // pairs give 256 cells, and the hundredth insert needs only 200.
    Rehash(2 * pairs);
}

void PairTracker::BeginStep() {
    // Enters of a step that was never ended are forgotten with it.
    for (const Report& report : reports_) {
        entries_[report.slot].entered = false;
    }
    reports_.clear();
    DropForgotten();
    if (++stamp_ == 0) {
        // After 2^32 steps: no pair may read as added by a step long past.
        for (Entry& entry : entries_) {
            entry.seen = 0;
        }
        stamp_ = 1;
    }
}

void PairTracker::MarkLeaving(std::uint32_t watch) {
    for (std::uint32_t side : watches_[watch].pairs) {
        const std::uint32_t slot = side / 2;
        Entry& entry = entries_[slot];
        // A pair whose two watches are both awake comes up twice, and the flag keeps it from being
        // removed twice. Removal waits for GatherReports, since it would change watched_ while
        // EndStep walks over it.
        if (entry.seen != stamp_ && !entry.leaving) {
            entry.leaving = true;
            leaving_.push_back(slot);
        }
    }
}

void PairTracker::GatherReports() {
    // Stays: the pairs still touching whose stays are wanted, added or at rest.
    std::size_t kept = 0;
    // Compacts the list in place. A slot whose pair went or no longer wants stays drops off and
    // may be listed again later.
    for (std::uint32_t slot : heard_) {
        Entry& entry = entries_[slot];
        if (!entry.live || !entry.wantsStays) {
            entry.listed = false;
            continue;
        }
        heard_[kept++] = slot;
        if (!entry.entered && !entry.leaving) {
            reports_.push_back({entry.a, entry.b, slot, Kind::Stay});
        }
    }
    heard_.resize(kept);
    for (std::uint32_t slot : leaving_) {
        Entry& entry = entries_[slot];
        reports_.push_back({entry.a, entry.b, slot, Kind::Leave});
        entry.leaving = false;
        Remove(slot);
    }
    leaving_.clear();
}

void PairTracker::List(Entry& entry, std::uint32_t slot) {
    // A second place in heard_ would report the same stay twice in a step.
    if (entry.wantsStays && !entry.listed) {
        entry.listed = true;
        heard_.push_back(slot);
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
    // Ends at an empty cell, which exists because Insert leaves at least half of them empty.
    for (std::size_t at = Home(a, b); cells_[at] != 0; at = (at + 1) & mask) {
        if (Holds(cells_[at] - 1, a, b)) {
            return cells_[at] - 1;
        }
    }
    return kNotFound;
}

std::uint32_t PairTracker::Insert(const TouchingPair& pair) {
    if (2 * (live_ + 1) > cells_.size()) {
        // Grows before the new pair is marked live, so that Rehash does not file it as well. With
        // 8 pairs in 16 cells, the ninth asks for 36 and gets 64.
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
    Entry& entry = entries_[slot];
    // The slot's place in heard_ outlives its pair; resetting the flag would let List add the slot
    // again.
    const bool listed = entry.listed;
    entry = {};
    entry.a = pair.a;
    entry.b = pair.b;
    entry.watch[0] = pair.watchA;
    entry.watch[1] = pair.watchB;
    entry.live = true;
    entry.entered = true;
    entry.listed = listed;
    points_[slot] = pair;
    ++live_;
    const std::size_t mask = cells_.size() - 1;
    std::size_t at = Home(pair.a, pair.b);
    while (cells_[at] != 0) {
        at = (at + 1) & mask;
    }
    cells_[at] = slot + 1;
    Follow(slot, 0);
    Follow(slot, 1);
    return slot;
}

void PairTracker::Remove(std::uint32_t slot) {
    // Needs a live slot: the search in Unindex ends only at the slot's own cell.
    Unindex(slot);
    Unfollow(slot, 0);
    Unfollow(slot, 1);
    entries_[slot].live = false;
    freeSlots_.push_back(slot);
    --live_;
}

void PairTracker::Follow(std::uint32_t slot, std::uint32_t side) {
    Entry& entry = entries_[slot];
    const std::uint32_t watch = entry.watch[side];
    if (watch >= watches_.size()) {
        watches_.resize(watch + 1);
    }
    WatchList& list = watches_[watch];
    // A watch joins watched_ with its first pair, so EndStep asks only about watches that have
    // some.
    if (list.pairs.empty()) {
        list.at = static_cast<std::uint32_t>(watched_.size());
        watched_.push_back(watch);
    }
    entry.at[side] = static_cast<std::uint32_t>(list.pairs.size());
    list.pairs.push_back(slot * 2 + side);
}

void PairTracker::Unfollow(std::uint32_t slot, std::uint32_t side) {
    const Entry& entry = entries_[slot];
    WatchList& list = watches_[entry.watch[side]];
    // The last of the list takes the place of the one that goes.
    const std::uint32_t moved = list.pairs.back();
    list.pairs[entry.at[side]] = moved;
    // The moved pair must learn its new place. It may be the other side of this same slot, when
    // both sides share a watch.
    entries_[moved / 2].at[moved % 2] = entry.at[side];
    list.pairs.pop_back();
    if (list.pairs.empty()) {
        const std::uint32_t last = watched_.back();
        watched_[list.at] = last;
        watches_[last].at = list.at;
        watched_.pop_back();
    }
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
        // With hole 3 and at 5, a home of 4 stays put while 2 or 3 moves back. Across the end of
        // 16 cells, with hole 14 and at 1, homes 15 and 0 stay and 14 moves.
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
    // A power of two lets a mask wrap the probes.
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
