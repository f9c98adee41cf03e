#pragma once

namespace engine {
class Rigidbody;
}

namespace magbeads {

/// Sets a rigid body's linear drag (per second) on the component and on its body in the physics
/// world, which keeps its own copy from the moment the body was made.
void SetBodyDrag(engine::Rigidbody& body, float drag);

}  // namespace magbeads
