#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsIds.h"

namespace engine {

/// Two colliders found touching in one step, with one of their contact points.
struct TouchingPair {
    ColliderId a;
    ColliderId b;
    /// A contact point, world space.
    Vec3 point;
    /// Contact normal from b towards a.
    Vec3 normal;
    /// What tells whether each side was awake in a step: small numbers that the caller hands to
    /// EndStep's isAwake (the same for colliders that move as one).
    std::uint32_t watchA = 0;
    std::uint32_t watchB = 0;
};

/// Remembers which collider pairs touch from one step to the next, to turn each step's touching
/// pairs into enters, stays and leaves. Reports come in order of (a, b), so they do not depend on
/// the order in which Bullet keeps its manifolds.
///
/// Each touching pair keeps a slot for as long as it touches; the caller keeps a note of the slot
/// with the pair's source (Bullet's manifold), so that a pair found again is found without a
/// search, and a flat hash table finds the others. Each watch (see TouchingPair) lists its pairs,
/// so that a step looks only at the pairs of watches awake in it for leaves, and only at pairs
/// whose stays are wanted for stays: pairs at rest cost nothing.
class PairTracker {
public:
    /// Makes room for `pairs` touching pairs and `watches` watches up front.
    void Reserve(std::size_t pairs, std::size_t watches);
    /// Starts collecting a step's pairs; the colliders given to ForgetLater lose their pairs now.
    void BeginStep();
    /// Records that a and b touch this step; the same pair may be added many times. `note` is
    /// the caller's place for the pair's slot from one step to the next (0 at first; any value
    /// is safe, a wrong one only costs a search). `pointOf()` gives the pair as a TouchingPair,
    /// with its contact point, normal and watches, asked only when the pair starts touching.
    template <class PointOf>
    void Add(ColliderId a, ColliderId b, int& note, PointOf&& pointOf);
    /// Records that the pair touches this step (for callers without a place for a note).
    void Add(const TouchingPair& pair) {
        int note = 0;
        Add(pair.a, pair.b, note, [&] { return pair; });
    }

    /// Ends the step, reporting in order of (a, b): onEnter for pairs that started touching (it
    /// returns whether the pair's stays are wanted), onStay for pairs still touching whose stays
    /// are wanted, onLeave for pairs that stopped; each called with the pair (with its point for
    /// an enter). A touching pair not added this step still touches when neither of its watches
    /// was awake (isAwake(watch) false): nothing in it moved, so nobody looked.
    template <class Enter, class Stay, class Leave, class Awake>
    void EndStep(Enter&& onEnter, Stay&& onStay, Leave&& onLeave, Awake&& isAwake);
    /// Asks wantsStays(pair) again for every touching pair whether its stays are wanted.
    template <class Wants>
    void AskStays(Wants&& wantsStays);

    /// Forgets every touching pair that names `collider`, calling onDropped with each in order
    /// of (a, b).
    template <class Dropped>
    void Forget(ColliderId collider, Dropped&& onDropped);
    /// Forgets the pair (a, b) without a report.
    void ForgetPair(ColliderId a, ColliderId b);
    /// Forgets every touching pair that names `collider`, without a report, when the next step
    /// begins: one pass for all the colliders forgotten meanwhile, where Forget makes one each.
    void ForgetLater(ColliderId collider) { forgotten_.push_back(collider); }

    /// Pairs touching since the last step.
    [[nodiscard]] std::size_t Size() const { return live_; }

private:
    enum class Kind : std::uint8_t { Enter, Stay, Leave };
    struct Entry {
        ColliderId a;
        ColliderId b;
        /// The stamp of the last step that added the pair.
        std::uint32_t seen = 0;
        std::uint32_t watch[2] = {0, 0};
        /// Where the pair is in each watch's list.
        std::uint32_t at[2] = {0, 0};
        bool live = false;
        /// Started touching this step.
        bool entered = false;
        /// Stopped touching this step.
        bool leaving = false;
        bool wantsStays = false;
        /// The slot is in heard_ (kept when the pair goes, for the next one in the slot).
        bool listed = false;
    };
    struct Report {
        ColliderId a;
        ColliderId b;
        std::uint32_t slot;
        Kind kind;
    };
    /// The pairs of one watch, each as slot * 2 + side.
    struct WatchList {
        std::vector<std::uint32_t> pairs;
        /// Where the watch is in watched_ while it has pairs.
        std::uint32_t at = 0;
    };
    /// A hash table entry: the slot of a pair plus one, 0 when empty.
    using Cell = std::uint32_t;

    static bool Before(const Report& x, const Report& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    }
    [[nodiscard]] std::size_t Home(ColliderId a, ColliderId b) const {
        const std::uint64_t key = (std::uint64_t{a.index} << 32) | b.index;
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 32) & (cells_.size() - 1);
    }
    [[nodiscard]] bool Holds(std::uint32_t slot, ColliderId a, ColliderId b) const {
        const Entry& entry = entries_[slot];
        return entry.live && entry.a == a && entry.b == b;
    }
    /// The slot of the touching pair (a, b), or kNotFound.
    [[nodiscard]] std::uint32_t Find(ColliderId a, ColliderId b) const;
    /// A new slot for the pair, in the hash table and its watches' lists.
    std::uint32_t Insert(const TouchingPair& pair);
    /// Frees the slot and takes it out of the hash table and its watches' lists.
    void Remove(std::uint32_t slot);
    /// Takes the pair in `slot` out of the hash table, moving later cells of its run back.
    void Unindex(std::uint32_t slot);
    /// Rebuilds the hash table with `cells` cells or more.
    void Rehash(std::size_t cells);
    /// Puts side `side` (0 for a, 1 for b) of the pair in `slot` on its watch's list.
    void Follow(std::uint32_t slot, std::uint32_t side);
    void Unfollow(std::uint32_t slot, std::uint32_t side);
    /// Puts the slot in heard_ if its stays are wanted and it is not there yet.
    void List(Entry& entry, std::uint32_t slot);
    void DropForgotten();
    /// Marks the pairs of `watch`, awake in the step, that were not added in it as leaving.
    void MarkLeaving(std::uint32_t watch);
    /// Gathers the step's stays and the leaves marked into reports_ (enters are there already).
    void GatherReports();
    /// Calls the reports gathered this step in order of (a, b).
    template <class Enter, class Stay, class Leave>
    void Deliver(Enter& onEnter, Stay& onStay, Leave& onLeave);

    static constexpr std::uint32_t kNotFound = UINT32_MAX;

    std::vector<Entry> entries_;
    /// For each slot: the pair as it was added when it started touching.
    std::vector<TouchingPair> points_;
    std::vector<std::uint32_t> freeSlots_;
    /// Open addressing with linear probes, a power of two long.
    std::vector<Cell> cells_;
    std::vector<WatchList> watches_;
    /// The watches that have pairs.
    std::vector<std::uint32_t> watched_;
    /// Slots whose stays may be wanted (see Entry::listed).
    std::vector<std::uint32_t> heard_;
    std::vector<std::uint32_t> leaving_;
    std::vector<Report> reports_;
    std::vector<Report> dropped_;
    std::vector<ColliderId> forgotten_;
    std::size_t live_ = 0;
    std::uint32_t stamp_ = 1;
};

template <class PointOf>
void PairTracker::Add(ColliderId a, ColliderId b, int& note, PointOf&& pointOf) {
    const auto noted = static_cast<std::uint32_t>(note - 1);
    std::uint32_t slot = noted < entries_.size() && Holds(noted, a, b) ? noted : Find(a, b);
    if (slot == kNotFound) {
        TouchingPair pair = pointOf();
        pair.a = a;
        pair.b = b;
        slot = Insert(pair);
        reports_.push_back({a, b, slot, Kind::Enter});
    }
    entries_[slot].seen = stamp_;
    note = static_cast<int>(slot + 1);
}

template <class Enter, class Stay, class Leave, class Awake>
void PairTracker::EndStep(Enter&& onEnter, Stay&& onStay, Leave&& onLeave, Awake&& isAwake) {
    // Leaves: pairs of a watch awake in the step that were not added in it.
    for (std::uint32_t watch : watched_) {
        if (isAwake(watch)) {
            MarkLeaving(watch);
        }
    }
    GatherReports();
    Deliver(onEnter, onStay, onLeave);
}

template <class Enter, class Stay, class Leave>
void PairTracker::Deliver(Enter& onEnter, Stay& onStay, Leave& onLeave) {
    std::sort(reports_.begin(), reports_.end(), Before);
    for (const Report& report : reports_) {
        switch (report.kind) {
            case Kind::Enter: {
                Entry& entry = entries_[report.slot];
                entry.entered = false;
                entry.wantsStays = onEnter(points_[report.slot]);
                List(entry, report.slot);
                break;
            }
            case Kind::Stay:
                onStay(points_[report.slot]);
                break;
            case Kind::Leave:
                onLeave(TouchingPair{report.a, report.b, {}, {}});
                break;
        }
    }
    reports_.clear();
}

template <class Wants>
void PairTracker::AskStays(Wants&& wantsStays) {
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        Entry& entry = entries_[slot];
        if (entry.live && !entry.entered) {
            entry.wantsStays = wantsStays(points_[slot]);
            List(entry, slot);
        }
    }
}

template <class Dropped>
void PairTracker::Forget(ColliderId collider, Dropped&& onDropped) {
    dropped_.clear();
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        const Entry& entry = entries_[slot];
        if (entry.live && (entry.a == collider || entry.b == collider)) {
            dropped_.push_back({entry.a, entry.b, slot, Kind::Leave});
            Remove(slot);
        }
    }
    std::sort(dropped_.begin(), dropped_.end(), Before);
    for (const Report& report : dropped_) {
        onDropped(TouchingPair{report.a, report.b, {}, {}});
    }
}

}  // namespace engine
