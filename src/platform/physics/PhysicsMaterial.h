#pragma once

namespace engine {

/// Surface properties of a collider. Bullet combines two touching colliders by multiplying their
/// friction and restitution; rolling and spinning friction count when either side has them, and
/// act only between a body and a static or kinematic collider (never between two moving bodies),
/// spinning friction only where there is rolling friction too.
struct PhysicsMaterial {
    /// Coulomb friction coefficient.
    float friction = 0.5f;
    /// Bounciness, 0 (none) to 1.
    float restitution = 0;
    /// Resistance to rolling, in world units (the lever arm of the resisting torque); lets balls
    /// come to rest.
    float rollingFriction = 0;
    /// Resistance to spinning about the contact normal, in world units.
    float spinningFriction = 0;
};

}  // namespace engine
