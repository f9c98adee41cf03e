#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsIds.h"

namespace engine {

/// Which moment of a trigger overlap an event reports.
enum class TriggerPhase : std::uint8_t {
    Enter,  ///< The shapes started to overlap this step.
    Stay,   ///< Still overlapping; reported every step after the enter.
    Leave,  ///< No longer overlapping, or one collider was disabled or destroyed.
};

/// A trigger collider meeting another (solid) collider.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderId trigger;
    ColliderId other;
    /// Body of the trigger, empty when static.
    BodyId triggerBody;
    /// Body of the other collider, empty when static.
    BodyId otherBody;
    std::uint64_t triggerUserData = 0;
    std::uint64_t otherUserData = 0;
};

/// Two solid colliders that started touching this step.
struct ContactEvent {
    ColliderId a;
    ColliderId b;
    /// Body of `a`, empty when static.
    BodyId bodyA;
    /// Body of `b`, empty when static.
    BodyId bodyB;
    std::uint64_t userDataA = 0;
    std::uint64_t userDataB = 0;
    /// A contact point in world space.
    Vec3 point;
    /// Unit contact normal pointing from `b` towards `a`.
    Vec3 normal;
    /// Velocity of a's body minus velocity of b's body before the step resolved the contact,
    /// world units per second (a static side counts as still).
    Vec3 relativeVelocity;
};

/// Receives the events of a step, after Bullet has finished it. A handler may create, destroy,
/// enable, disable or move bodies and colliders: events not yet delivered that name a collider
/// destroyed or disabled this way are dropped, and its overlaps end with one leave each.
class PhysicsEventListener {
public:
    virtual ~PhysicsEventListener() = default;
    /// A trigger enter, stay or leave.
    virtual void OnTrigger(const TriggerEvent& event) = 0;
    /// Two solid colliders started touching.
    virtual void OnContactEnter(const ContactEvent& event) = 0;
    /// Whether the listener takes the stays of a trigger and another collider (by their user
    /// data); asked when a step's events are queued, so a stay it does not take is never queued.
    [[nodiscard]] virtual bool TakesStays(std::uint64_t /*triggerUserData*/,
                                          std::uint64_t /*otherUserData*/) {
        return true;
    }
    /// A number that changes whenever an answer of TakesStays may turn from no to yes: while it
    /// stays the same, the world keeps each overlap's answer instead of asking again each step.
    /// 0 (the default) asks every step.
    [[nodiscard]] virtual std::uint64_t StaysVersion() { return 0; }
};

}  // namespace engine
