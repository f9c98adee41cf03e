#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace engine::test {

/// Records every event of a step and can run a handler on each, as game code would.
class RecordingListener final : public PhysicsEventListener {
public:
    std::vector<TriggerEvent> triggers;
    std::vector<ContactEvent> contacts;
    std::function<void(const TriggerEvent&)> onTrigger;
    std::function<void(const ContactEvent&)> onContact;
    /// When set, which pairs' stays the listener takes (by the colliders' user data).
    std::function<bool(std::uint64_t, std::uint64_t)> takesStays;
    /// What StaysVersion reports: 0 has the world ask every step.
    std::uint64_t staysVersion = 0;

    void OnTrigger(const TriggerEvent& event) override {
        triggers.push_back(event);
        if (onTrigger) {
            onTrigger(event);
        }
    }
    void OnContactEnter(const ContactEvent& event) override {
        contacts.push_back(event);
        if (onContact) {
            onContact(event);
        }
    }
    bool TakesStays(std::uint64_t trigger, std::uint64_t other) override {
        return !takesStays || takesStays(trigger, other);
    }
    std::uint64_t StaysVersion() override { return staysVersion; }
    void Clear() {
        triggers.clear();
        contacts.clear();
    }
    /// Trigger events of `phase` between `trigger` and `other`.
    [[nodiscard]] int Count(TriggerPhase phase, ColliderId trigger, ColliderId other) const {
        int n = 0;
        for (const TriggerEvent& e : triggers) {
            n += e.phase == phase && e.trigger == trigger && e.other == other ? 1 : 0;
        }
        return n;
    }
    /// Trigger and contact events that name `collider`.
    [[nodiscard]] int Mentions(ColliderId collider) const {
        int n = 0;
        for (const TriggerEvent& e : triggers) {
            n += e.trigger == collider || e.other == collider ? 1 : 0;
        }
        for (const ContactEvent& e : contacts) {
            n += e.a == collider || e.b == collider ? 1 : 0;
        }
        return n;
    }
};

/// Settings of the game's scale: beads about 0.2 across under gravity -100.
inline PhysicsSettings BeadSettings() {
    PhysicsSettings settings;
    settings.gravity = {0, -100, 0};
    return settings;
}

/// A world with helpers to place balls, floors and triggers, and a recording listener.
struct PhysicsTestContext {
    PhysicsWorld world;
    RecordingListener events;

    explicit PhysicsTestContext(const PhysicsSettings& settings = BeadSettings())
        : world(settings) {}

    /// A dynamic ball with a sphere collider; returns the body.
    BodyId Ball(Vec3 position, float radius = 0.1f, Vec3 velocity = {}, int layer = 0) {
        BodyDesc body;
        body.pose.position = position;
        body.velocity = velocity;
        body.mass = 0.05f;
        const BodyId id = world.CreateBody(body);
        ColliderDesc collider;
        collider.shape = ShapeDesc::Sphere(radius);
        collider.body = id;
        collider.layer = layer;
        collider.material.rollingFriction = 0.02f;
        (void)world.CreateCollider(collider);
        return id;
    }

    /// The first collider of a body.
    [[nodiscard]] ColliderId ColliderOf(BodyId body) const {
        return world.GetColliders(body).at(0);
    }

    /// A static box whose top face is at `top`, centred on x and z.
    ColliderId Floor(float top = 0, Vec3 half = {5, 0.5f, 10}, int layer = 0) {
        ColliderDesc floor;
        floor.shape = ShapeDesc::Box(half);
        floor.pose.position = {0, top - half.y, 0};
        floor.layer = layer;
        return world.CreateCollider(floor);
    }

    /// Four static walls around the origin, their centres `at` from it along x and z, each
    /// `halfLength` long and `halfThickness` thick either side, and standing on y = 0 to twice
    /// `halfHeight`; in the order +z, -z, +x, -x.
    std::vector<ColliderId> Walls(float at, float halfLength, float halfHeight,
                                  float halfThickness) {
        std::vector<ColliderId> walls;
        for (int side = 0; side < 4; ++side) {
            ColliderDesc wall;
            const bool alongX = side < 2;
            const float sign = side % 2 == 0 ? 1.0f : -1.0f;
            wall.shape = ShapeDesc::Box(alongX ? Vec3{halfLength, halfHeight, halfThickness}
                                               : Vec3{halfThickness, halfHeight, halfLength});
            wall.pose.position =
                alongX ? Vec3{0, halfHeight, sign * at} : Vec3{sign * at, halfHeight, 0};
            walls.push_back(world.CreateCollider(wall));
        }
        return walls;
    }

    /// A static box trigger.
    ColliderId BoxTrigger(Vec3 center, Vec3 half, Quat rotation = {}) {
        ColliderDesc trigger;
        trigger.shape = ShapeDesc::Box(half);
        trigger.pose = {center, rotation};
        trigger.isTrigger = true;
        return world.CreateCollider(trigger);
    }

    /// Runs `steps` physics steps, delivering to `events`.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            world.Step(&events);
        }
    }
};

}  // namespace engine::test
