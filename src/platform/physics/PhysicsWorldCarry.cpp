#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletContext.h"
#include "platform/physics/bullet/SleepAwareDynamicsWorld.h"

// Moves by hand between steps. A board that turns moves its walls and, through their parent,
// the beads that rest on it, every frame. A move by hand wakes a body; here a body moved by
// the same rigid move as every solid thing it touches is carried instead: nothing changed
// between it and its neighbours, so a sleeper sleeps on and an awake body keeps the time it
// has been still (its sleep window moves with it).

namespace engine {
namespace {

// A step's carry is small: a board turning at 30 degrees a second moves a bead 3 units from
// its axis by 0.03 units a step. A longer move is a jump, which wakes what it moves at once.
constexpr btScalar kCarryReach = 0.1f;
// Two moves are alike within the float rounding of poses some units from the origin.
constexpr btScalar kTurnTolerance = 1e-5f;
constexpr btScalar kShiftTolerance = 5e-5f;

bool Alike(const btTransform& a, const btTransform& b) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (std::abs(a.getBasis()[row][column] - b.getBasis()[row][column]) > kTurnTolerance) {
                return false;
            }
        }
    }
    return (a.getOrigin() - b.getOrigin()).length2() <= kShiftTolerance * kShiftTolerance;
}

// Notes a move from `before` to `now` in `move`, counted from the first since the last step;
// true when it is the first. `withinReach`: whether the whole move is small enough to carry.
bool Note(MoveNote& move, std::uint64_t stamp, const btTransform& before, const btTransform& now,
          bool& withinReach) {
    const bool first = move.stamp != stamp;
    if (first) {
        move.stamp = stamp;
        move.from = before;
    }
    move.delta = now * move.from.inverse();
    withinReach = (now.getOrigin() - move.from.getOrigin()).length2() <= kCarryReach * kCarryReach;
    move.alike = withinReach;
    move.touches = false;
    return first;
}

}  // namespace

void PhysicsWorld::MarkMoved(std::uint32_t watch) {
    if (watch >= moveMarks_.size()) {
        moveMarks_.resize(std::max<std::size_t>(2 * watch, 64), 0);
    }
    moveMarks_[watch] = 1;
}

std::uint32_t PhysicsWorld::MoveGroup(const btTransform& delta) {
    // Few moves differ in a frame (a board's turn, the odd bead put back): look them up.
    for (std::size_t i = 0; i < moveGroups_.size(); ++i) {
        if (Alike(moveGroups_[i], delta)) {
            return static_cast<std::uint32_t>(i);
        }
    }
    moveGroups_.push_back(delta);
    return static_cast<std::uint32_t>(moveGroups_.size() - 1);
}

void PhysicsWorld::NoteMove(BodyRecord& body, const btTransform& before) {
    bool withinReach = false;
    if (Note(body.move, moveStamp_, before, body.body->getWorldTransform(), withinReach)) {
        movedByHand_.push_back(body.id.index);
        MarkMoved(WatchOf(*body.body));
    }
    body.move.group = MoveGroup(body.move.delta);
    if (!withinReach) {
        body.body->activate(true);
    } else if (!body.body->isActive()) {
        sleeperMoved_ = true;
    }
}

bool PhysicsWorld::NoteMove(ColliderRecord& collider) {
    bool withinReach = false;
    if (Note(collider.move, moveStamp_, collider.object->getWorldTransform(), collider.pose,
             withinReach)) {
        movedColliders_.push_back(collider.id.index);
        MarkMoved(WatchOf(*collider.object));
    }
    collider.move.group = MoveGroup(collider.move.delta);
    return withinReach;
}

bool PhysicsWorld::MovedAlike(const btCollisionObject& object, std::uint32_t group) const {
    const auto slot = static_cast<std::size_t>(object.getUserIndex());
    const MoveNote* move = nullptr;
    if (object.getUserIndex2() == kBodyObject && slot < bodies_.size()) {
        const BodyRecord& body = bodies_[slot];
        move = body.kinematic ? nullptr : &body.move;
    } else if (object.getUserIndex2() == kColliderObject && slot < colliders_.size()) {
        const ColliderRecord& collider = colliders_[slot];
        move = collider.body == kNoSlot ? &collider.move : nullptr;
    }
    return move != nullptr && move->stamp == moveStamp_ && move->group == group;
}

void PhysicsWorld::SettleMoves() {
    if (movedColliders_.empty() && !sleeperMoved_) {
        // Only awake bodies moved, among other awake or kinematic things (beads in the moving
        // tube): they start their sleep time again, as any move by hand does.
        for (std::uint32_t slot : movedByHand_) {
            if (bodies_[slot].body != nullptr) {
                bodies_[slot].body->activate(true);
            }
        }
        EndMoves();
        return;
    }
    // Bounds are up to date here (sleepers were bounded for the step, moved colliders when
    // moved) and Bullet drops pairs that no longer meet only in its step: the pairs are those
    // of where things were and where they are.
    const auto settle = [this](const btCollisionObject& moved, btCollisionObject& other) {
        const auto slot = static_cast<std::size_t>(moved.getUserIndex());
        if (moved.getUserIndex2() == kBodyObject) {
            MoveNote& move = bodies_[slot].move;
            if (move.stamp == moveStamp_ && move.alike && moved.hasContactResponse() &&
                other.hasContactResponse()) {
                move.alike = MovedAlike(other, move.group);
                move.touches = true;
            }
            return;
        }
        if (moved.getUserIndex2() != kColliderObject) {
            return;
        }
        const ColliderRecord& collider = colliders_[slot];
        if (collider.body != kNoSlot || collider.trigger || collider.move.stamp != moveStamp_) {
            return;
        }
        // A static solid collider moved a little: as WakeBodiesTouching, but what moved
        // alike sleeps on.
        WakeTouched(other, &collider.move);
    };
    btBroadphasePairArray& pairs =
        bullet_->Broadphase().getOverlappingPairCache()->getOverlappingPairArray();
    const std::uint8_t* const marks = moveMarks_.data();
    const std::size_t markCount = moveMarks_.size();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        const std::uint32_t watchA = WatchOf(*a);
        const std::uint32_t watchB = WatchOf(*b);
        if (watchA < markCount && marks[watchA] != 0) {
            settle(*a, *b);
        }
        if (watchB < markCount && marks[watchB] != 0) {
            settle(*b, *a);
        }
    }
    SleepAwareDynamicsWorld& world = bullet_->SleepAwareWorld();
    for (std::uint32_t slot : movedByHand_) {
        BodyRecord& record = bodies_[slot];
        if (record.body == nullptr || record.move.stamp != moveStamp_) {
            continue;
        }
        if (record.move.alike && record.move.touches) {
            world.CarryWindow(*record.body, record.move.delta);
        } else {
            record.body->activate(true);
        }
        record.move.stamp = 0;  // settled once, should its slot be listed twice
    }
    EndMoves();
}

void PhysicsWorld::EndMoves() {
    for (std::uint32_t slot : movedByHand_) {
        moveMarks_[2 * slot] = 0;
    }
    for (std::uint32_t slot : movedColliders_) {
        moveMarks_[2 * slot + 1] = 0;
    }
    movedByHand_.clear();
    movedColliders_.clear();
    moveGroups_.clear();
    sleeperMoved_ = false;
    ++moveStamp_;
}

}  // namespace engine
