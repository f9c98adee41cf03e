#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {

class Object;
class Scene;
class Transform;
class Collider;
class HandleRemapper;

/// What a contact-enter call carries: the other collider and the relative velocity of the two
/// bodies (this body's velocity minus the other's), in world units per second.
struct Collision {
    Collider* other = nullptr;
    Vec3 relativeVelocity{};
};

/// Behaviour attached to an object. The engine calls, in this order over a component's life:
/// `Awake` once, when its object is first active in the hierarchy; `OnEnable` each time it
/// becomes active and enabled; `Start` once, before its first `Update` or `FixedUpdate`;
/// `FixedUpdate` per physics step and `Update` per frame while active and enabled, with the
/// trigger and contact calls after each physics step; `OnDisable` when it stops being active
/// or enabled; `OnDestroy` once at the end of the frame in which its object was destroyed.
/// Inactive objects and disabled components receive none of these.
class Component : public Entity {
public:
    Component() = default;
    /// A copy belongs to no object until it is added to one; its life cycle starts afresh.
    Component(const Component& other)
        : Entity(other), enabled_(other.enabled_), physicsCalls_(other.physicsCalls_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    [[nodiscard]] Object& GetObject() const { return *object_; }
    /// Whether the component has been added to an object (a fresh copy has not).
    [[nodiscard]] bool HasObject() const { return object_ != nullptr; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] Scene& GetScene() const;
    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    [[nodiscard]] bool IsActiveAndEnabled() const;

    /// The class name the scene file uses for this component.
    [[nodiscard]] virtual std::string_view ClassName() const = 0;
    /// A copy of this component's fields, for copying templates.
    [[nodiscard]] virtual std::unique_ptr<Component> Clone() const = 0;
    /// Re-points handles that refer into a copied template at the copy's own objects.
    virtual void RemapHandles(const HandleRemapper& /*remapper*/) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    /// Whether the engine calls `Update` / `FixedUpdate` on this class (saves the calls on the
    /// many components that have none).
    [[nodiscard]] virtual bool WantsUpdate() const { return true; }
    [[nodiscard]] virtual bool WantsFixedUpdate() const { return true; }

    /// The trigger and contact calls a component may take, as flags.
    enum PhysicsCall : uint8_t {
        kTriggerEnterCall = 1,
        kTriggerStayCall = 2,
        kTriggerExitCall = 4,
        kCollisionEnterCall = 8,
        kAllPhysicsCalls = 15,
    };
    /// Which of the trigger and contact calls this component's class defines (all of them for a
    /// class not made with ComponentOf): the physics system skips the others, which do nothing.
    [[nodiscard]] uint8_t PhysicsCalls() const { return physicsCalls_; }

protected:
    void SetPhysicsCalls(uint8_t calls) { physicsCalls_ = calls; }

private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    int32_t updateSlot_ = -1;     // index in the scene's update list, -1 when not listed
    int32_t fixedSlot_ = -1;      // index in the scene's physics-step list
    int32_t startSlot_ = -1;      // index in the scene's list of components to start
    uint8_t physicsCalls_ = kAllPhysicsCalls;
};

/// The trigger and contact calls that class T defines or inherits from a class other than
/// Component.
template <class T>
constexpr uint8_t PhysicsCallsOf() {
    uint8_t calls = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter),
                                  decltype(&Component::OnTriggerEnter)>)
        calls |= Component::kTriggerEnterCall;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)>)
        calls |= Component::kTriggerStayCall;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>)
        calls |= Component::kTriggerExitCall;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter),
                                  decltype(&Component::OnCollisionEnter)>)
        calls |= Component::kCollisionEnterCall;
    return calls;
}

/// Gives a component class its name and copy operation: `class Foo : public
/// ComponentOf<Foo> { static constexpr std::string_view kClassName = "Foo"; ... }`.
template <class T, class Base = Component>
class ComponentOf : public Base {
public:
    ComponentOf() { this->SetPhysicsCalls(PhysicsCallsOf<T>()); }
    ComponentOf(const ComponentOf&) = default;
    [[nodiscard]] std::string_view ClassName() const override { return T::kClassName; }
    [[nodiscard]] std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace engine
