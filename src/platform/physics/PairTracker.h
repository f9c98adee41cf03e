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
};

/// Remembers which collider pairs touch from one step to the next, to turn each step's touching
/// pairs into enters, stays and leaves. Reports come in order of (a, b), so they do not depend on
/// the order in which Bullet keeps its manifolds. The pairs kept from the last step stay sorted
/// and are indexed by a flat hash table; a step's pairs are looked up there, and only the new
/// ones are sorted.
class PairTracker {
public:
    /// Makes room for `pairs` touching pairs per step up front.
    void Reserve(std::size_t pairs);
    /// Starts collecting a step's pairs.
    void BeginStep() { found_.clear(); }
    /// Records that a and b touch this step; the same pair may be added many times.
    void Add(const TouchingPair& pair) { found_.push_back(pair); }

    /// Ends the step: onEnter for pairs that started touching, onStay for pairs still touching,
    /// onLeave for pairs that stopped; each called with the pair. A touching pair not added this
    /// step for which isFrozen(pair) is true (nothing in it moved, so nobody looked) still
    /// touches.
    template <class Enter, class Stay, class Leave, class Frozen>
    void EndStep(Enter&& onEnter, Stay&& onStay, Leave&& onLeave, Frozen&& isFrozen);

    /// Forgets every touching pair that names `collider`, calling onDropped with each.
    template <class Dropped>
    void Forget(ColliderId collider, Dropped&& onDropped);
    /// Forgets the pair (a, b) without a report.
    void ForgetPair(ColliderId a, ColliderId b);
    /// Forgets every touching pair that names `collider`, without a report, when the next step
    /// ends: one pass for all the colliders forgotten meanwhile, where Forget makes one each.
    void ForgetLater(ColliderId collider) { forgotten_.push_back(collider); }

    /// Pairs touching since the last step.
    [[nodiscard]] std::size_t Size() const { return touching_.size(); }

private:
    static bool Before(const TouchingPair& x, const TouchingPair& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    }
    static bool Same(const TouchingPair& x, const TouchingPair& y) {
        return x.a == y.a && x.b == y.b;
    }
    /// Marks the step's pairs found among those kept, with this step's point, and gathers the
    /// others, sorted and without repeats, into entered_.
    void MatchFound();
    /// Drops the touching pairs that name a collider of forgotten_.
    void DropForgotten();
    /// Fills the hash table with touching_ unless it holds it already, growing it when it is
    /// less than twice as large.
    void IndexTouching();
    /// The index of the pair in touching_ with the same colliders as `pair`, or kNotFound.
    [[nodiscard]] std::size_t FindTouching(const TouchingPair& pair) const;
    [[nodiscard]] std::size_t Home(const TouchingPair& pair) const {
        const std::uint64_t key = (std::uint64_t{pair.a.index} << 32) | pair.b.index;
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 32) & (slots_.size() - 1);
    }

    static constexpr std::size_t kNotFound = ~std::size_t{0};
    /// A hash table entry: an index into touching_, in use when its stamp is the table's.
    struct Slot {
        std::uint32_t stamp = 0;
        std::uint32_t index = 0;
    };

    std::vector<TouchingPair> found_;
    /// Touching since the last step, sorted by (a, b).
    std::vector<TouchingPair> touching_;
    /// For each of touching_: found again this step.
    std::vector<std::uint8_t> seen_;
    std::vector<TouchingPair> entered_;
    std::vector<TouchingPair> next_;
    std::vector<ColliderId> forgotten_;
    /// Open addressing with linear probes, a power of two long; a new stamp empties it at once.
    std::vector<Slot> slots_;
    std::uint32_t stamp_ = 0;
    /// The table holds touching_ as it is.
    bool indexed_ = false;
};

template <class Enter, class Stay, class Leave, class Frozen>
void PairTracker::EndStep(Enter&& onEnter, Stay&& onStay, Leave&& onLeave, Frozen&& isFrozen) {
    DropForgotten();
    MatchFound();
    if (entered_.empty()) {
        // The common step: no pair starts touching, so the kept ones stay where they are and
        // keep their places in the table unless one leaves.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < touching_.size(); ++i) {
            const TouchingPair& pair = touching_[i];
            if (seen_[i] != 0 || isFrozen(pair)) {
                onStay(pair);
                if (kept != i) {
                    touching_[kept] = pair;
                }
                ++kept;
            } else {
                onLeave(pair);
            }
        }
        if (kept != touching_.size()) {
            touching_.resize(kept);
            indexed_ = false;
        }
        return;
    }
    next_.clear();
    std::size_t old = 0;
    auto endOld = [&] {
        const TouchingPair& pair = touching_[old];
        if (seen_[old] != 0 || isFrozen(pair)) {
            onStay(pair);
            next_.push_back(pair);
        } else {
            onLeave(pair);
        }
        ++old;
    };
    for (const TouchingPair& pair : entered_) {
        while (old < touching_.size() && Before(touching_[old], pair)) {
            endOld();
        }
        onEnter(pair);
        next_.push_back(pair);
    }
    while (old < touching_.size()) {
        endOld();
    }
    touching_.swap(next_);
    indexed_ = false;
}

template <class Dropped>
void PairTracker::Forget(ColliderId collider, Dropped&& onDropped) {
    const std::size_t dropped = std::erase_if(touching_, [&](const TouchingPair& pair) {
        if (pair.a != collider && pair.b != collider) {
            return false;
        }
        onDropped(pair);
        return true;
    });
    indexed_ = indexed_ && dropped == 0;
}

}  // namespace engine
