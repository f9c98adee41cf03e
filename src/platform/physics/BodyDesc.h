#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsPose.h"

namespace engine {

/// Everything needed to create a rigid body. A body has no shape of its own: colliders attached
/// to it give it one. Create bodies at their final, non-overlapping positions.
struct BodyDesc {
    PhysicsPose pose;
    /// Linear velocity in world units per second.
    Vec3 velocity;
    /// Angular velocity in radians per second about the world axes.
    Vec3 angularVelocity;
    /// Mass in kilograms; must be positive (kept for when a kinematic body turns dynamic).
    float mass = 1;
    /// Each physics step the velocity is multiplied by max(0, 1 - drag x step).
    float drag = 0;
    /// Each physics step the angular velocity is multiplied by max(0, 1 - angularDrag x step).
    float angularDrag = 0.05f;
    /// Moved by `MoveKinematic` and `SetPose`, not by forces; pushes dynamic bodies.
    bool isKinematic = false;
    bool useGravity = true;
    /// Keeps the body from turning.
    bool freezeRotation = false;
    /// A disabled body is out of the simulation, with its colliders.
    bool enabled = true;
    /// Continuous collision with numbers taken from the body's shape (see
    /// PhysicsWorld::SetContinuousCollision); the two numbers below are then ignored.
    bool continuousCollision = false;
    /// Continuous collision by hand: a step moving the body farther than this (world units) is
    /// swept; 0 turns it off. About 0.75 of the body's inner radius stops small fast bodies
    /// tunnelling.
    float ccdMotionThreshold = 0;
    /// Radius of the sphere swept for continuous collision, world units (a bit under the body's
    /// inner radius).
    float ccdSweptSphereRadius = 0;
    /// Free for the code that owns the body; reported with its events.
    std::uint64_t userData = 0;
};

}  // namespace engine
