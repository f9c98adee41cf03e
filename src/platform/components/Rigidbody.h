#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

/// How `Rigidbody::AddForce` applies its vector.
enum class ForceMode {
    Force,           ///< Continuous force (mass x acceleration) over the next physics step.
    Acceleration,    ///< Continuous acceleration, mass ignored.
    Impulse,         ///< Instant change of momentum.
    VelocityChange,  ///< Instant change of velocity, mass ignored.
};

/// How a Rigidbody meets what it moves towards.
enum class CollisionDetectionMode {
    Discrete,    ///< Contacts found where the body is after each step: cheap, but a small fast
                 ///< body may pass through a thin wall between two steps.
    Continuous,  ///< Each step's motion is swept, so fast small bodies stop at thin walls.
};

/// A physical body at its object's placement, moved by the physics steps. Its colliders are
/// the enabled Collider components on its object and on children that have no body of their
/// own. Each step its velocity is multiplied by max(0, 1 - drag x step).
class Rigidbody : public DescribedComponent<Rigidbody> {
public:
    static constexpr std::string_view kClassName = "Rigidbody";
    static void Describe(FieldList<Rigidbody>& f);

    /// Mass in kilograms.
    float mass = 1;
    /// Linear drag per second.
    float drag = 0;
    /// Angular drag per second.
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved by its transform, not by forces; pushes dynamic bodies.
    bool isKinematic = false;
    /// Keeps the body from turning.
    bool freezeRotation = false;
    /// Continuous for small bodies fast enough to cross a wall within one physics step. Only a
    /// body whose shape is one convex collider is swept.
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    [[nodiscard]] Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    /// Angular velocity in radians per second about the world axes.
    [[nodiscard]] Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool use);
    void SetMass(float m);
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    /// Wakes the body if it sleeps.
    void WakeUp();
    [[nodiscard]] bool IsSleeping() const;

    ~Rigidbody() override;
    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }

    /// The physics layer's body id (0 when not in the world).
    uint64_t bodyId = 0;
};

}  // namespace engine
