#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/physics/PhysicsEvents.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

class Scene;
class Rigidbody;
class Collider;

/// Ties Rigidbody and Collider components to the physics world. Before each step it pushes
/// transform changes made outside the step into the bodies (a moved dynamic body keeps its
/// velocity, a kinematic one is driven to its transform, a moved or rescaled static collider
/// follows); after Bullet's step it pulls the dynamic bodies' poses back into their transforms,
/// then calls the trigger and contact handlers of the components on both sides.
class PhysicsSystem final : private PhysicsEventListener {
public:
    explicit PhysicsSystem(Scene& scene, const PhysicsSettings& settings = DefaultSettings());
    ~PhysicsSystem() override;

    /// Settings sized for beads about 0.2 world units across under a gravity of -100.
    static PhysicsSettings DefaultSettings();

    [[nodiscard]] PhysicsWorld& World() { return world_; }
    [[nodiscard]] MeshLibrary& Meshes() { return meshes_; }

    /// One fixed step of `seconds` (the world's step length; kept for the frame loop's clarity).
    void Step(float seconds);

    /// The world's id of a body component's body (empty when it is not in the world).
    [[nodiscard]] BodyId BodyOf(const Rigidbody& body) const;
    /// The world's id of a collider component's collider (empty when it is not in the world).
    [[nodiscard]] ColliderId ColliderOf(const Collider& collider) const;

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// Lets go of a component that is being destroyed without having been disabled (as when
    /// the scene is torn down): its entry stays, but names no component, and nothing is called.
    void Forget(const Rigidbody& body);
    void Forget(const Collider& collider);

private:
    // The entries point at their components directly: a component leaves its entry when it is
    // disabled (RemoveBody, RemoveCollider) or destroyed (Forget), whichever comes first.
    struct BodyEntry {
        Rigidbody* component = nullptr;
        BodyId id;
        PhysicsPose lastPose;  // the transform's world pose as last pushed or pulled
        uint64_t seen = 0;     // the scene's TransformClock::Now() when lastPose was taken
    };
    static constexpr uint32_t kNoBody = UINT32_MAX;
    struct ColliderEntry {
        Collider* component = nullptr;
        ColliderId id;
        BodyId body;                  // empty: static
        uint32_t bodySlot = kNoBody;  // index in bodies_ of that body
        PhysicsPose lastPose;         // world pose (static) or pose relative to the body
        Vec3 lastScale;
        int lastLayer = 0;  // the object's layer as last given to the world
        Vec3 lastCenter;
        uint64_t seen =
            0;  // the scene's TransformClock::Now() when the placement was last looked at
        // The calls the components of the collider's object and its body's may take, worked
        // out when Scene::ComponentsAttached() was callsAt (0: not yet).
        uint8_t calls = 0;
        uint64_t callsAt = 0;
    };

    void OnTrigger(const TriggerEvent& event) override;
    void OnContactEnter(const ContactEvent& event) override;
    /// False when no component of either side's objects takes stays: most overlaps (beads in
    /// their compartments) have nobody listening to them, only the tube's volume does. A
    /// component attached during a step's calls may hear stays only from the next step on.
    [[nodiscard]] bool TakesStays(uint64_t triggerUserData, uint64_t otherUserData) override;
    /// Changes whenever a component is attached in the scene: only that can make a pair heard.
    [[nodiscard]] uint64_t StaysVersion() override;
    void PushTransforms();
    void PullTransforms();
    ColliderDesc DescribeCollider(Collider& c, Rigidbody* body);
    [[nodiscard]] Collider* ColliderFromUserData(uint64_t userData) const;
    [[nodiscard]] Rigidbody* BodyComponentOf(const ColliderEntry& entry) const;
    void ReattachCollidersBelow(Rigidbody& body);
    void EnablePendingBodies();
    /// Calls `fn` on the active components of the collider's object, then of its body's, that
    /// take the call `call` (a Component::PhysicsCall); `slot` is the collider's entry.
    template <class Fn>
    void ForEachReceiver(uint8_t call, uint32_t slot, Collider& c, Rigidbody* body, Fn&& fn);
    /// The calls (Component::PhysicsCall flags) that components of the entry's collider's
    /// object and of its body's may take; kept until a component is attached anywhere.
    [[nodiscard]] uint8_t CallsOf(ColliderEntry& entry) const;
    uint8_t RefreshCalls(ColliderEntry& entry) const;
    /// Whether a component of either side's objects takes trigger stays.
    [[nodiscard]] bool HearsStays(ColliderEntry& trigger, ColliderEntry& other) const;

    Scene& scene_;
    PhysicsWorld world_;
    MeshLibrary meshes_;
    std::vector<BodyEntry> bodies_;                // indexed by the body's userData
    std::vector<ColliderEntry> colliders_;         // indexed by the collider's userData
    std::vector<std::vector<uint32_t>> touching_;  // per collider slot: trigger partners
    std::vector<uint32_t> freeBodySlots_, freeColliderSlots_, pendingFreeColliders_;
    /// Bodies made since the last step: they join the simulation at the next one, with the
    /// colliders their tree brought along, so that Bullet sees each of them added once.
    std::vector<BodyId> pendingBodies_;
    bool pulledThisStep_ = false;
};

}  // namespace engine
