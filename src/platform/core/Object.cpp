/*
 * Runs the life of an object tree: parenting, path lookup, and the Awake, OnEnable, OnDisable and
 * OnDestroy calls of its components. Changes such as SetActive, SetParent and AttachComponent
 * update the flags and walk the tree to make the calls that follow. The marks awoken_ and
 * enabledCalled_ on a component keep those calls paired however often a walk passes it. While the
 * scene is loading, these changes make no calls, and Scene::EndLoad makes them later.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Diagnostics.h"
#include "platform/core/Scene.h"

namespace engine {

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}
Scene& Component::GetScene() const {
    return object_->GetScene();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ != nullptr && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before any call, because EnableComponent gives up on a component whose enabled_ is
    // still false.
    enabled_ = enabled;
    if (object_ == nullptr || object_->GetScene().Loading() || !object_->ActiveInHierarchy())
        return;
    if (enabled) {
        object_->EnableComponent(*this);
    } else {
        object_->DisableComponent(*this);
    }
}

Object::Object(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), transform_(*this, scene.transformClock_) {
    Join(scene.Entities());
}

Object::~Object() {
    // Children first, then components, the reverse of how they came.
    children_.clear();
    while (!components_.empty())
        components_.pop_back();
}

void Object::RefreshActiveBelow() {
    const bool active = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    activeInHierarchy_ = active;
    for (auto& child : children_) {
        // Goes down only where a child's flag is out of date. A child already inactive by its own
        // flag stays false when the parent is switched off, so its subtree is skipped.
        if (child->activeInHierarchy_ != (active && child->activeSelf_))
            child->RefreshActiveBelow();
    }
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    bool parentActive = parent_ == nullptr || parent_->ActiveInHierarchy();
    if (scene_->Loading() || !parentActive) {
        activeSelf_ = active;
        RefreshActiveBelow();
        return;
    }
    if (active) {
        activeSelf_ = true;
        RefreshActiveBelow();
        AwakeTree();
        if (ActiveInHierarchy())
            EnableTree();
    } else {
        // Must come before the flag is cleared, since DisableTree returns at once on an object
        // whose activeSelf_ is false.
        DisableTree();
        activeSelf_ = false;
        RefreshActiveBelow();
    }
}

void Object::AwakeTree() {
    if (!activeSelf_)
        return;
    // Walks by index because an Awake may attach components and make the vector reallocate; c
    // refers to the component itself and stays valid.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->AwakeTree();
}

void Object::EnableTree() {
    if (!activeSelf_)
        return;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.enabled_ && !c.enabledCalled_)
            EnableComponent(c);
        if (!ActiveInHierarchy())
            return;  // an OnEnable deactivated us
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->EnableTree();
}

void Object::DisableTree() {
    if (!activeSelf_)
        return;
    for (size_t i = children_.size(); i-- > 0;)
        children_[i]->DisableTree();
    for (size_t i = components_.size(); i-- > 0;) {
        Component& c = *components_[i];
        if (c.enabledCalled_)
            DisableComponent(c);
    }
}

void Object::EnableComponent(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Tested after Awake, which may itself have disabled the component or deactivated the object.
    if (c.enabledCalled_ || !c.enabled_ || !ActiveInHierarchy())
        return;
    // Marked and registered before OnEnable, so that if the component disables itself in there,
    // DisableComponent sees it as enabled and takes it off the lists again.
    c.enabledCalled_ = true;
    scene_->Register(c);
    c.OnEnable();
}

void Object::DisableComponent(Component& c) {
    if (!c.enabledCalled_)
        return;
    c.enabledCalled_ = false;
    scene_->Unregister(c);
    c.OnDisable();
}

void Object::DestroyTree() {
    DisableTree();
    for (size_t i = children_.size(); i-- > 0;)
        children_[i]->DestroyTree();
    for (size_t i = components_.size(); i-- > 0;) {
        Component& c = *components_[i];
        // A parent and its child may both be queued for destruction, so this walk can pass a
        // component twice. Clearing awoken_ keeps OnDestroy to one call, and a component that was
        // not awoken gets none.
        if (c.awoken_) {
            c.awoken_ = false;
            c.OnDestroy();
        }
        scene_->Unregister(c);
    }
    destroyPending_ = true;
}

Component* Object::AttachComponent(std::unique_ptr<Component> component) {
    assert(component && component->object_ == nullptr && "component already attached");
    Component* raw = component.get();
    raw->object_ = this;
    raw->Join(scene_->Entities());
    components_.push_back(std::move(component));
    ++scene_->componentsAttached_;
    if (!scene_->Loading() && ActiveInHierarchy())
        EnableComponent(*raw);
    return raw;
}

Component* Object::FindComponent(std::string_view className) const {
    for (auto& c : components_) {
        if (c->ClassName() == className)
            return c.get();
    }
    return nullptr;
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    if (parent == nullptr)
        parent = &scene_->Root();
    if (parent == parent_)
        return;
    for (Object* p = parent; p != nullptr; p = p->parent_) {
        if (!Expect(p != this, "cannot parent an object under itself"))
            return;
    }
    bool wasActive = ActiveInHierarchy();
    Vec3 pos = transform_.Position();
    Quat rot = transform_.Rotation();
    Vec3 scale = transform_.LossyScale();

    std::unique_ptr<Object> self;
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& c) { return c.get() == this; });
        // Ownership leaves the vector before the erase, which would otherwise delete this very
        // object.
        self = std::move(*it);
        siblings.erase(it);
    }
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    RefreshActiveBelow();
    transform_.MarkScaled();  // its world values, scale too, now follow another parent

    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        Vec3 ps = parent->GetTransform().LossyScale();
        // Local scale is world scale divided by the new parent's: 2 under a parent of 4 gives 0.5.
        // An axis where the parent's scale is 0 gets 0 instead of a division by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    if (scene_->Loading())
        return;
    bool nowActive = ActiveInHierarchy();
    if (wasActive && !nowActive) {
        DisableTree();  // walks own flags only, so it works after the move
    } else if (!wasActive && nowActive) {
        AwakeTree();
        EnableTree();
    }
}

Object* Object::Find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        // Empty parts are skipped, so "/A//B" finds the same object as "A/B", and an empty path
        // gives this object. The first child with a matching name is final: if only a later
        // sibling of that name holds the rest, the result is nullptr.
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty())
            continue;
        const Object* next = nullptr;
        for (auto& c : cur->children_) {
            if (c->name == part) {
                next = c.get();
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        cur = next;
    }
    return const_cast<Object*>(cur);
}

// The topmost object adds no name, so its child A gives "/A".
std::string Object::Path() const {
    if (parent_ == nullptr)
        return "";
    return parent_->Path() + "/" + name;
}

}  // namespace engine
