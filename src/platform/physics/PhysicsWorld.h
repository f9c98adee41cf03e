#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/BodyDesc.h"
#include "platform/physics/ColliderDesc.h"
#include "platform/physics/IdAllocator.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/PairTracker.h"
#include "platform/physics/PhysicsEventQueue.h"
#include "platform/physics/PhysicsEvents.h"
#include "platform/physics/PhysicsIds.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsPose.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit.h"

struct btBroadphaseProxy;
class btCollisionObject;
class btPersistentManifold;
class btTransform;

namespace engine {

class BulletContext;
struct BodyRecord;
struct ColliderRecord;
struct MoveNote;

/// Every layer, for query masks.
inline constexpr std::uint32_t kAllLayers = UINT32_MAX;

/// A rigid-body world on Bullet that owns everything in it. Bodies and colliders are created
/// only through it, from plain descriptions, and named by handles that go stale when their
/// target is destroyed. Each `Step` advances one fixed step and then reports trigger and contact
/// events, after Bullet has finished, so handlers may change the world freely.
///
/// Calls with a stale or empty handle do nothing (getters return defaults). Descriptions and
/// values that cannot be simulated (a negative radius, a NaN velocity, layer 40) are refused with
/// std::invalid_argument and leave the world as it was.
class PhysicsWorld {
public:
    /// A world with `settings`; throws std::invalid_argument when SettingsProblem finds one.
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World

    [[nodiscard]] const PhysicsSettings& Settings() const { return settings_; }
    /// Global gravity in world units per second squared; changing it wakes every body.
    void SetGravity(Vec3 gravity);
    [[nodiscard]] Vec3 Gravity() const { return settings_.gravity; }
    /// Whether colliders on layers `a` and `b` (0 to 31) meet; all layers meet at first.
    void SetLayerCollision(int a, int b, bool collide);
    [[nodiscard]] bool LayersCollide(int a, int b) const { return layers_.Collides(a, b); }

    /// Advances one fixed step: drag, forces, Bullet's step (or substeps), then the step's
    /// trigger and contact events, and the leaves of colliders disabled or destroyed since the
    /// last step, delivered to `listener` (dropped when null). Throws std::logic_error when
    /// called from an event handler.
    void Step(PhysicsEventListener* listener);

    // Bodies

    /// A new body; attach colliders to give it a shape.
    [[nodiscard]] BodyId CreateBody(const BodyDesc& desc);
    /// Destroys the body and every collider attached to it (their overlaps end with leaves).
    void DestroyBody(BodyId body);
    [[nodiscard]] bool IsValid(BodyId body) const;
    /// Live bodies.
    [[nodiscard]] std::size_t BodyCount() const { return bodyIds_.LiveCount(); }
    /// The colliders attached to the body, solid and trigger, in creation order.
    [[nodiscard]] std::vector<ColliderId> GetColliders(BodyId body) const;

    [[nodiscard]] PhysicsPose GetPose(BodyId body) const;
    /// Teleports the body, keeping its velocity, and wakes it: at once when it jumps (0.1 units
    /// or more since the last step), else as the next step begins, unless everything solid it
    /// touches was moved alike since the last step (a turning board carrying its beads).
    void SetPose(BodyId body, const PhysicsPose& pose);
    /// Moves a kinematic body to `pose` over the next step, so that it pushes and carries what
    /// it meets with the matching velocity. On a dynamic body it acts as SetPose.
    void MoveKinematic(BodyId body, const PhysicsPose& pose);

    /// Linear velocity in world units per second.
    [[nodiscard]] Vec3 GetVelocity(BodyId body) const;
    /// Sets the linear velocity and wakes the body; ignored on kinematic bodies.
    void SetVelocity(BodyId body, Vec3 velocity);
    /// Angular velocity in radians per second about the world axes.
    [[nodiscard]] Vec3 GetAngularVelocity(BodyId body) const;
    /// Sets the angular velocity and wakes the body; ignored on kinematic bodies.
    void SetAngularVelocity(BodyId body, Vec3 velocity);
    /// Adds a force in newtons, applied through the centre during the next step only.
    void AddForce(BodyId body, Vec3 force);
    /// Adds a torque in newton metres, applied during the next step only.
    void AddTorque(BodyId body, Vec3 torque);
    /// Changes the momentum at once by `impulse` (newton seconds) through the centre.
    void AddImpulse(BodyId body, Vec3 impulse);

    /// Mass in kilograms.
    [[nodiscard]] float GetMass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    /// Linear drag per second (see BodyDesc::drag).
    [[nodiscard]] float GetDrag(BodyId body) const;
    void SetDrag(BodyId body, float drag);
    /// Angular drag per second (see BodyDesc::angularDrag).
    [[nodiscard]] float GetAngularDrag(BodyId body) const;
    void SetAngularDrag(BodyId body, float drag);
    [[nodiscard]] bool IsKinematic(BodyId body) const;
    /// Switches between kinematic and dynamic; both velocities become zero and the body wakes.
    void SetKinematic(BodyId body, bool kinematic);
    [[nodiscard]] bool UsesGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    [[nodiscard]] bool IsRotationFrozen(BodyId body) const;
    /// Stops the body from turning (its angular velocity becomes zero) or lets it turn again.
    void SetFreezeRotation(BodyId body, bool frozen);
    [[nodiscard]] bool UsesContinuousCollision(BodyId body) const;
    /// Sweeps the body along each step's motion so that it stops at walls thinner than a step's
    /// travel instead of passing through. The sweep is a sphere of 0.9 times the radius that fits
    /// inside the body's shape, used once a step moves the body farther than 0.75 times that
    /// radius; both follow the shape as colliders come, go or change scale. Bullet sweeps bodies
    /// whose shape is one convex collider at their centre; a body of several colliders is left
    /// discrete.
    void SetContinuousCollision(BodyId body, bool enabled);
    [[nodiscard]] bool IsBodyEnabled(BodyId body) const;
    /// Takes the body and its colliders out of the simulation (their overlaps end with leaves),
    /// or puts them back.
    void SetBodyEnabled(BodyId body, bool enabled);
    /// True while the body sleeps: it stayed within a small distance of one place for
    /// PhysicsSettings::sleepTime (see SleepAwareDynamicsWorld), and nothing woke it since.
    [[nodiscard]] bool IsSleeping(BodyId body) const;
    void WakeUp(BodyId body);
    [[nodiscard]] std::uint64_t GetUserData(BodyId body) const;
    void SetUserData(BodyId body, std::uint64_t userData);

    // Colliders

    /// A new collider, on `desc.body` or static.
    [[nodiscard]] ColliderId CreateCollider(const ColliderDesc& desc);
    /// Destroys the collider alone; its overlaps end with leaves. Its body keeps its others.
    void DestroyCollider(ColliderId collider);
    [[nodiscard]] bool IsValid(ColliderId collider) const;
    /// Live colliders.
    [[nodiscard]] std::size_t ColliderCount() const { return colliderIds_.LiveCount(); }
    /// The body the collider moves with; empty when static.
    [[nodiscard]] BodyId GetBody(ColliderId collider) const;
    [[nodiscard]] bool IsTrigger(ColliderId collider) const;
    [[nodiscard]] bool IsColliderEnabled(ColliderId collider) const;
    /// Takes the collider out of the world (its overlaps end with leaves) or puts it back.
    void SetColliderEnabled(ColliderId collider, bool enabled);
    /// Pose relative to the body, or the world pose of a static collider.
    [[nodiscard]] PhysicsPose GetColliderPose(ColliderId collider) const;
    /// Sets the pose relative to the body, or moves a static collider, waking what it leaves
    /// and what it reaches: at once when it jumps (as SetPose), else as the next step begins,
    /// except bodies moved alike since the last step.
    void SetColliderPose(ColliderId collider, const PhysicsPose& pose);
    /// Where the collider is in the world.
    [[nodiscard]] PhysicsPose GetColliderWorldPose(ColliderId collider) const;
    /// World scale of the owning object.
    [[nodiscard]] Vec3 GetColliderScale(ColliderId collider) const;
    /// Rebuilds the shape at the new scale (ongoing overlaps carry on).
    void SetColliderScale(ColliderId collider, Vec3 scale);
    [[nodiscard]] int GetColliderLayer(ColliderId collider) const;
    /// Moves the collider to another layer, 0 to 31.
    void SetColliderLayer(ColliderId collider, int layer);
    [[nodiscard]] PhysicsMaterial GetColliderMaterial(ColliderId collider) const;
    /// Sets the surface; a body takes the surface of its first solid collider.
    void SetColliderMaterial(ColliderId collider, const PhysicsMaterial& material);
    [[nodiscard]] std::uint64_t GetUserData(ColliderId collider) const;
    void SetUserData(ColliderId collider, std::uint64_t userData);

    // Queries

    /// The nearest enabled collider on `layerMask`'s layers that the ray from `origin` along
    /// `direction` meets within `maxDistance` world units; triggers only if `hitTriggers`.
    [[nodiscard]] std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                    std::uint32_t layerMask = kAllLayers,
                                                    bool hitTriggers = false) const;
    /// Fills `hits` (cleared first) with the enabled colliders on `layerMask`'s layers whose
    /// shapes overlap the sphere, in handle order; triggers only if `hitTriggers`. Returns
    /// their number.
    std::size_t OverlapSphere(Vec3 center, float radius, std::vector<ColliderId>& hits,
                              std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;

    /// Dynamic bodies in the simulation that are not asleep.
    [[nodiscard]] std::size_t AwakeBodyCount() const;

    /// A body the last step may have moved, with its user data.
    struct MovedBody {
        BodyId id;
        std::uint64_t userData = 0;
    };
    /// The dynamic bodies awake after the last step or fallen asleep at its end, in slot order:
    /// the only ones it moved (sleeping bodies keep their pose).
    [[nodiscard]] const std::vector<MovedBody>& MovedBodies() const { return movedBodies_; }

private:
    [[nodiscard]] BodyRecord* Find(BodyId body);
    [[nodiscard]] const BodyRecord* Find(BodyId body) const;
    [[nodiscard]] ColliderRecord* Find(ColliderId collider);
    [[nodiscard]] const ColliderRecord* Find(ColliderId collider) const;

    // Bodies (PhysicsWorldBodies.cpp)
    void RebuildBodyShape(BodyRecord& body);
    void UpdateMassProperties(BodyRecord& body);
    void ApplyBodyMaterial(BodyRecord& body);
    void ApplyBodyGravity(BodyRecord& body);
    void ApplyContinuousCollision(BodyRecord& body);
    /// The broadphase filter group and mask of the body's proxy, from its solid colliders.
    void BodyFilter(const BodyRecord& body, std::uint32_t& group, std::uint32_t& mask) const;
    void AddToWorld(BodyRecord& body);
    void RemoveFromWorld(BodyRecord& body);
    void SyncAttachedTriggers(const BodyRecord& body);

    // Colliders (PhysicsWorldColliders.cpp)
    void MakeColliderObject(ColliderRecord& collider);
    [[nodiscard]] bool BelongsInWorld(const ColliderRecord& collider) const;
    void UpdatePresence(ColliderRecord& collider);
    void AddToWorld(ColliderRecord& collider);
    void RemoveFromWorld(ColliderRecord& collider);
    [[nodiscard]] btTransform WorldTransform(const ColliderRecord& collider) const;
    void ReplaceShape(ColliderRecord& collider);
    /// Gives the object's proxy a new filter group and mask in place, dropping the pairs it
    /// now refuses and pairing what it now allows, as Bullet would on adding it again.
    void Refilter(btCollisionObject& object, std::uint32_t group, std::uint32_t mask);
    void DestroyColliderSlot(std::uint32_t slot);
    void WakeBodiesTouching(const btCollisionObject& object);
    /// What WakeBodiesTouching does to each thing it finds: a dynamic body wakes (unless moved
    /// alike with `unlessAlike`), a static trigger wakes for a step.
    void WakeTouched(btCollisionObject& other, const MoveNote* unlessAlike);
    void ReaddEverything();

    // Moves by hand (PhysicsWorldCarry.cpp)
    /// Notes a move of a dynamic body since the last step (its pose before it: `before`);
    /// whether it wakes is settled as the step begins, unless it jumped.
    void NoteMove(BodyRecord& body, const btTransform& before);
    /// Notes a move of a static solid collider, its new pose already in the record; false
    /// when it jumped, which wakes what it leaves and reaches at once.
    [[nodiscard]] bool NoteMove(ColliderRecord& collider);
    void MarkMoved(std::uint32_t watch);
    /// The number of the moves alike with `delta` since the last step.
    [[nodiscard]] std::uint32_t MoveGroup(const btTransform& delta);
    /// Whether `object` was moved since the last step by a move of `group`.
    [[nodiscard]] bool MovedAlike(const btCollisionObject& object, std::uint32_t group) const;
    /// As a step begins: a body moved by hand together with every solid thing it touches is
    /// carried, asleep or not, its sleep window with it; any other moved body wakes and starts
    /// its sleep time again. What a static collider's small move reaches or leaves wakes,
    /// unless moved alike. Looked at only when a sleeper or a static collider moved.
    void SettleMoves();
    /// Forgets the moves since the last step.
    void EndMoves();

    // Events (PhysicsWorldEvents.cpp)
    void EndPairs(ColliderId collider);
    void CollectPairs();
    /// Adds the touching pairs of a manifold with a side awake as the step began.
    void CollectManifold(btPersistentManifold& manifold);
    void AddTriggerPoints(btPersistentManifold& manifold, bool triggerIsBody0);
    void AddContactPoints(btPersistentManifold& manifold);
    void QueueStepEvents(PhysicsEventListener* listener);
    [[nodiscard]] ColliderId ColliderOf(const btCollisionObject& object, int piece) const;
    [[nodiscard]] bool IsSinglePiece(const btCollisionObject& object) const;
    [[nodiscard]] bool WasAwake(const btCollisionObject& object) const;
    /// What tells whether an object of ours was awake in the step (the pair trackers' watch):
    /// twice its body's slot, or twice its collider's slot plus one for a collider's own object.
    [[nodiscard]] static std::uint32_t WatchOf(const btCollisionObject& object);
    [[nodiscard]] bool WasAwake(std::uint32_t watch) const;
    void WakeStaticTrigger(ColliderRecord& trigger);
    void QuietStaticTriggers();
    [[nodiscard]] TriggerEvent MakeTriggerEvent(TriggerPhase phase, const TouchingPair& pair) const;
    [[nodiscard]] ContactEvent MakeContactEvent(const TouchingPair& pair) const;
    [[nodiscard]] Vec3 ContactVelocity(BodyId body) const;

    // Bounds (PhysicsWorld.cpp)
    /// Notes that Bullet's bounds of the body (or collider object) no longer fit it. Moved
    /// things are awake, and Bullet's step bounds every awake object before it looks for pairs,
    /// so the bounds are worked out once, there, rather than at every move too.
    void MarkBoundsStale(const BodyRecord& body);
    void MarkBoundsStale(const ColliderRecord& collider);
    /// Bounds the stale bodies and collider objects now: all of them for a query of the
    /// broadphase, or before a step only those not awake (Bullet's step bounds the others).
    void RefreshStaleBounds(bool sleepersOnly = false) const;

    // Step (PhysicsWorld.cpp)
    void PrepareBodies();
    void PrepareSubstep(int substep);
    void FinishBodies();

    PhysicsSettings settings_;
    LayerMatrix layers_;
    IdAllocator bodyIds_;
    IdAllocator colliderIds_;
    std::vector<BodyRecord> bodies_;
    std::vector<ColliderRecord> colliders_;
    /// Slots of triggers attached to bodies, moved with them before each Bullet step.
    std::vector<std::uint32_t> attachedTriggers_;
    /// Static triggers added or moved since the last step: awake for one step, so that Bullet
    /// looks at what they overlap, and asleep again after it (nothing changes until one moves).
    std::vector<ColliderId> wokenTriggers_;
    std::vector<MovedBody> movedBodies_;
    /// Slots of the bodies and static colliders moved a little by hand since the last step,
    /// the same marked by their watch numbers (WatchOf), and the stamp of those moves' notes.
    std::vector<std::uint32_t> movedByHand_;
    std::vector<std::uint32_t> movedColliders_;
    std::vector<std::uint8_t> moveMarks_;
    /// Whether a sleeping body was among the bodies moved.
    bool sleeperMoved_ = false;
    /// The distinct moves since the last step, by MoveGroup number.
    std::vector<btTransform> moveGroups_;
    std::uint64_t moveStamp_ = 1;
    /// Slots of bodies with a force, torque or kinematic target for the next step.
    std::vector<std::uint32_t> pushedBodies_;
    /// Bodies and collider objects whose Bullet bounds are stale (see MarkBoundsStale); the
    /// const queries bring them up to date.
    mutable std::vector<BodyId> staleBodies_;
    mutable std::vector<ColliderId> staleColliders_;
    /// Scratch for Refilter: the proxies whose pairs the new filter refuses.
    std::vector<btBroadphaseProxy*> refused_;
    PairTracker triggerPairs_;
    PairTracker contactPairs_;
    /// The listener and its StaysVersion when the trigger pairs last asked whether their stays
    /// are wanted.
    PhysicsEventListener* staysListener_ = nullptr;
    std::uint64_t staysVersion_ = 0;
    PhysicsEventQueue events_;
    bool delivering_ = false;
    /// Declared last so that Bullet's world goes first, while the objects it refers to live.
    std::unique_ptr<BulletContext> bullet_;
};

}  // namespace engine
