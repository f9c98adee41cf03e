#pragma once

#include <algorithm>
#include <cstddef>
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
/// the order in which Bullet keeps its manifolds.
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

    /// Pairs touching since the last step.
    [[nodiscard]] std::size_t Size() const { return touching_.size(); }

private:
    static bool Before(const TouchingPair& x, const TouchingPair& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    }
    static bool Same(const TouchingPair& x, const TouchingPair& y) {
        return x.a == y.a && x.b == y.b;
    }
    void SortFound();

    std::vector<TouchingPair> found_;
    std::vector<TouchingPair> touching_;
    std::vector<TouchingPair> next_;
};

template <class Enter, class Stay, class Leave, class Frozen>
void PairTracker::EndStep(Enter&& onEnter, Stay&& onStay, Leave&& onLeave, Frozen&& isFrozen) {
    SortFound();
    next_.clear();
    auto old = touching_.begin();
    auto endOld = [&] {
        if (isFrozen(*old)) {
            onStay(*old);
            next_.push_back(*old);
        } else {
            onLeave(*old);
        }
        ++old;
    };
    for (const TouchingPair& pair : found_) {
        while (old != touching_.end() && Before(*old, pair)) {
            endOld();
        }
        if (old != touching_.end() && Same(*old, pair)) {
            ++old;
            onStay(pair);
        } else {
            onEnter(pair);
        }
        next_.push_back(pair);
    }
    while (old != touching_.end()) {
        endOld();
    }
    touching_.swap(next_);
}

template <class Dropped>
void PairTracker::Forget(ColliderId collider, Dropped&& onDropped) {
    std::erase_if(touching_, [&](const TouchingPair& pair) {
        if (pair.a != collider && pair.b != collider) {
            return false;
        }
        onDropped(pair);
        return true;
    });
}

}  // namespace engine
