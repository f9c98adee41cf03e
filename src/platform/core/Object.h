#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

/// For one class looked for: which concrete component classes are of it. A small table keyed by
/// class identity; once full, classes not in it are answered by the caller's own cast.
class ComponentKinds {
public:
    enum class Kind : std::uint8_t { Unknown, Yes, No };
    [[nodiscard]] Kind Find(const std::type_info* type) const {
        for (size_t i = Slot(type), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n) {
            if (types_[i] == type)
                return kinds_[i];
            if (types_[i] == nullptr)
                return Kind::Unknown;
        }
        return Kind::Unknown;
    }
    void Remember(const std::type_info* type, bool isOfIt) {
        for (size_t i = Slot(type), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n) {
            if (types_[i] == nullptr) {
                types_[i] = type;
                kinds_[i] = isOfIt ? Kind::Yes : Kind::No;
                return;
            }
        }
    }

private:
    static constexpr size_t kSlots = 64;
    static size_t Slot(const std::type_info* type) {
        auto bits = reinterpret_cast<std::uintptr_t>(type);
        return ((bits >> 4) ^ (bits >> 11)) % kSlots;
    }
    const std::type_info* types_[kSlots] = {};
    Kind kinds_[kSlots] = {};
};

/// A scene object: a name, an active flag, a transform, children and components. Created and
/// destroyed only through its `Scene`; it owns its children and its components.
class Object final : public Entity {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() override;

    /// The object's name; paths in the scene file are made of names.
    std::string name;
    /// Physics layer, 0 to 31; colliders on this object use it.
    int layer = 0;

    [[nodiscard]] Transform& GetTransform() { return transform_; }
    [[nodiscard]] const Transform& GetTransform() const { return transform_; }
    [[nodiscard]] Scene& GetScene() const { return *scene_; }

    /// The object's own active flag.
    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    /// Active and every parent active.
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; components below it get their enable or disable calls.
    void SetActive(bool active);
    /// Destroy was asked for; the object goes at the end of the frame.
    [[nodiscard]] bool IsDestroyPending() const { return destroyPending_; }

    [[nodiscard]] Object* Parent() const { return parent_; }
    [[nodiscard]] size_t ChildCount() const { return children_.size(); }
    [[nodiscard]] Object& Child(size_t i) const { return *children_[i]; }
    /// Moves the object under `parent` (nullptr: the scene root). With `worldPositionStays` the
    /// world placement is kept and the local values change.
    void SetParent(Object* parent, bool worldPositionStays = true);
    /// The child with this name, or a descendant by a relative path "A/B/C".
    [[nodiscard]] Object* Find(std::string_view path) const;
    /// The path from the scene root, "/A/B".
    [[nodiscard]] std::string Path() const;

    /// Adds a component; it is awoken at once when the object is active and the scene is not
    /// being loaded.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = As<T>(*c))
                return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (auto& ch : children_) {
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (auto& c : components_) {
            if (auto* t = As<T>(*c))
                out.push_back(t);
        }
        for (auto& ch : children_)
            ch->GetComponentsInChildren(out, includeInactive);
    }
    /// `c` as a T (its class or one derived from it), or nullptr. The answer for each concrete
    /// class is worked out once (a dynamic_cast) and kept, so that a look for T over many
    /// components compares class identities only.
    template <class T>
    [[nodiscard]] static T* As(Component& c) {
        static_assert(std::is_base_of_v<Component, T>, "only components are looked for");
        const std::type_info* type = &typeid(c);
        if (type == &typeid(T))
            return static_cast<T*>(&c);
        thread_local ComponentKinds kinds;
        switch (kinds.Find(type)) {
            case ComponentKinds::Kind::Yes:
                return static_cast<T*>(&c);
            case ComponentKinds::Kind::No:
                return nullptr;
            case ComponentKinds::Kind::Unknown:
                break;
        }
        T* t = dynamic_cast<T*>(&c);
        kinds.Remember(type, t != nullptr);
        return t;
    }
    [[nodiscard]] size_t ComponentCount() const { return components_.size(); }
    [[nodiscard]] Component& ComponentAt(size_t i) const { return *components_[i]; }
    /// The component whose class name is `className`, or nullptr.
    [[nodiscard]] Component* FindComponent(std::string_view className) const;

private:
    friend class Scene;
    friend class Component;
    Object(Scene& scene, std::string name);
    void AwakeTree();
    void EnableTree();
    void DisableTree();
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void DestroyTree();
    /// Brings `activeInHierarchy_` here and below up to date after a change of an active flag
    /// or of the parent.
    void RefreshActiveBelow();

    Scene* scene_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // kept up to date: asked for on every engine call
    bool destroyPending_ = false;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
