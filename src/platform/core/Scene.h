#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace engine {

/// Maps handles of a copied template's objects and components to their copies.
class HandleRemapper {
public:
    /// The copy of `source`, or `source` itself when it is outside the copied tree.
    [[nodiscard]] Entity* Map(Entity* source) const;
    template <class T>
    void Remap(Handle<T>& h) const {
        if (T* t = h.Get())
            h = Handle<T>(static_cast<T*>(Map(t)));
    }
    void Add(Entity* source, Entity* copy) { pairs_.push_back({source, copy}); }

private:
    struct Pair {
        Entity* source;
        Entity* copy;
    };
    std::vector<Pair> pairs_;
};

/// The object tree and the per-frame machinery. Owns every object; templates live in a tree of
/// their own that never receives engine calls. Services (tweens, physics, store, ...) are owned
/// elsewhere and registered here by type so components can reach them.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Creates an active object under `parent` (nullptr: the scene root).
    Object* CreateObject(std::string name, Object* parent = nullptr);
    /// Creates an object in the template tree (never active in the hierarchy).
    Object* CreateTemplate(std::string name, Object* parent = nullptr);
    /// Copies `source` and everything below it into a new, independent tree under `parent`,
    /// keeping the source's local placement; handles inside the copy that pointed into the
    /// source tree point at the copy.
    Object* Instantiate(const Object& source, Object* parent = nullptr);
    /// Asks for `object` and everything below it to be destroyed at the end of the frame.
    void Destroy(Object* object);
    /// Runs the deferred destructions now (the frame loop calls this at the frame's end).
    void FlushDestroyed();

    /// The first object with this name that is active in the hierarchy, depth first.
    [[nodiscard]] Object* Find(std::string_view name) const;
    /// The object at "/A/B" (active or not), or nullptr.
    [[nodiscard]] Object* FindPath(std::string_view path) const;
    /// The template at "A/B" below the template root, or nullptr.
    [[nodiscard]] Object* FindTemplate(std::string_view path) const;
    [[nodiscard]] Object& Root() { return *root_; }
    [[nodiscard]] Object& TemplateRoot() { return *templates_; }

    /// While loading, components are added without engine calls; `EndLoad` then awakes and
    /// enables the whole tree, parents first.
    void BeginLoad() { loading_ = true; }
    void EndLoad();
    [[nodiscard]] bool Loading() const { return loading_; }

    /// Frame pieces, called by the frame loop in this order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();

    Time time;
    Random random;
    Input input;

    /// The table of this scene's objects and components, which its handles read.
    [[nodiscard]] EntityTable& Entities() const { return entities_; }
    /// The marks of this scene's transform changes.
    [[nodiscard]] const TransformClock& Clock() const { return transformClock_; }
    /// Components attached to this scene's objects so far: what was worked out from the
    /// components of objects stays true while this is unchanged (but for components that have
    /// gone since).
    [[nodiscard]] uint64_t ComponentsAttached() const { return componentsAttached_; }

    /// Registers a service by type (not owned).
    template <class T>
    void SetService(T* service) {
        size_t id = ServiceId<T>();
        if (services_.size() <= id)
            services_.resize(id + 1, nullptr);
        services_[id] = service;
    }
    /// The registered service of type T, or nullptr.
    template <class T>
    [[nodiscard]] T* GetService() const {
        size_t id = ServiceId<T>();
        return id < services_.size() ? static_cast<T*>(services_[id]) : nullptr;
    }

private:
    friend class Object;
    void Register(Component& c);
    void Unregister(Component& c);
    void CopyTree(const Object& source, Object& copy, HandleRemapper& remapper);
    static size_t NextServiceId();
    template <class T>
    static size_t ServiceId() {
        static const size_t id = NextServiceId();
        return id;
    }

    // Before the objects: they take their slots and change marks from these.
    EntityTable& entities_ = EntityTable::Borrow();
    TransformClock transformClock_;
    uint64_t componentsAttached_ = 0;
    std::unique_ptr<Object> root_;
    std::unique_ptr<Object> templates_;
    bool loading_ = false;
    std::vector<Handle<Object>> pendingDestroy_;
    std::vector<Handle<Object>> destroyBatch_;  // the batch being destroyed, storage kept
    std::vector<Component*> updateList_;
    std::vector<Component*> fixedList_;
    std::vector<Component*> startList_;
    bool compactLists_ = false;
    std::vector<void*> services_;
};

}  // namespace engine
