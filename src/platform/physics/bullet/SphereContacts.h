#pragma once

class btCollisionObject;
class btPersistentManifold;

namespace engine {

/// Leaves one contact point, the one found this step, in a manifold between a sphere and
/// another convex shape, which touch at one point only. Bullet keeps a manifold's older
/// points while they stay within its breaking distance; a rolling sphere's stay behind it, and
/// their push under its back turned it forward, so that beads rolled on at constant speed
/// against drag and rolling friction, and never slept. Run between the narrow phase and the
/// solver; the point kept carries its warm-starting impulse on. Switched by
/// PhysicsSettings::freshSphereContacts.
void KeepFreshSphereContact(btPersistentManifold& manifold);

/// Whether a pair is a sphere meeting a sphere or a box, whose contacts last from step to step.
bool IsBallPair(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace engine
