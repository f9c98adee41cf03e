/*
 * Owns the live tree and the template tree, copies and destroys objects, and drives the
 * components' Start, FixedUpdate and Update calls. Enabling a component puts it on the lists
 * through Register, and the Run methods walk those lists; a component gets no update before its
 * Start. Lists may change during a walk, so removal leaves a null entry that is packed away
 * afterwards. Destruction is deferred: Destroy queues a handle and FlushDestroyed makes the last
 * calls and frees the objects.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/WrittenThrough.h"

namespace engine {

Entity* HandleRemapper::Map(Entity* source) const {
    for (const auto& p : pairs_) {
        if (p.source == source)
            return p.copy;
    }
    return source;
}

namespace {
// Components and destructions at once that the lists hold without moving (room for the shipped
// game's largest level starting its components at once).
constexpr size_t kExpectedStarts = 2048;
constexpr size_t kExpectedPerFrame = 256;
}  // namespace

Scene::Scene() : root_(new Object(*this, "")), templates_(new Object(*this, "#templates")) {
    // Written through now, so that a larger level later takes no fresh pages.
    ReserveWrittenThrough(pendingDestroy_, kExpectedPerFrame);
    ReserveWrittenThrough(destroyBatch_, kExpectedPerFrame);
    ReserveWrittenThrough(updateList_, kExpectedPerFrame);
    ReserveWrittenThrough(fixedList_, kExpectedPerFrame);
    ReserveWrittenThrough(startList_, kExpectedStarts);
    // Whatever is created below inherits the inactive state, so attaching a component to a
    // template makes no engine calls. The flag is set directly, hence the refresh by hand.
    templates_->activeSelf_ = false;
    templates_->RefreshActiveBelow();
}

Scene::~Scene() {
    // Engine calls stop here: objects are torn down without OnDisable/OnDestroy.
    loading_ = true;
    root_.reset();
    templates_.reset();
    // Comes after both trees are gone, since their objects and components had joined this table.
    EntityTable::GiveBack(entities_);
}

Object* Scene::CreateObject(std::string name, Object* parent) {
    if (parent == nullptr)
        parent = root_.get();
    auto obj = std::unique_ptr<Object>(new Object(*this, std::move(name)));
    Object* raw = obj.get();
    raw->parent_ = parent;
    raw->RefreshActiveBelow();
    parent->children_.push_back(std::move(obj));
    return raw;
}

Object* Scene::CreateTemplate(std::string name, Object* parent) {
    return CreateObject(std::move(name), parent ? parent : templates_.get());
}

void Scene::CopyTree(const Object& source, Object& copy, HandleRemapper& remapper) {
    remapper.Add(const_cast<Object*>(&source), &copy);
    copy.activeSelf_ = source.activeSelf_;
    copy.RefreshActiveBelow();
    copy.layer = source.layer;
    copy.transform_.SetLocalPosition(source.transform_.LocalPosition());
    copy.transform_.SetLocalRotation(source.transform_.LocalRotation());
    copy.transform_.SetLocalScale(source.transform_.LocalScale());
    for (auto& c : source.components_) {
        std::unique_ptr<Component> cc = c->Clone();
        remapper.Add(c.get(), cc.get());
        // Attached by hand, not through AttachComponent, so that no Awake runs on a half-built
        // copy.
        cc->object_ = &copy;
        cc->Join(entities_);
        copy.components_.push_back(std::move(cc));
    }
    for (auto& ch : source.children_) {
        Object* childCopy = CreateObject(ch->name, &copy);
        CopyTree(*ch, *childCopy, remapper);
    }
}

namespace {
void RemapTree(Object& o, const HandleRemapper& remapper) {
    for (size_t i = 0; i < o.ComponentCount(); ++i)
        o.ComponentAt(i).RemapHandles(remapper);
    for (size_t i = 0; i < o.ChildCount(); ++i)
        RemapTree(o.Child(i), remapper);
}
}  // namespace

Object* Scene::Instantiate(const Object& source, Object* parent) {
    if (parent == nullptr)
        parent = root_.get();
    Object* copy = CreateObject(source.name, parent);
    HandleRemapper remapper;
    bool wasLoading = loading_;
    loading_ = true;
    CopyTree(source, *copy, remapper);
    // A second pass, because a handle may point to an object copied later, such as a first child's
    // component referring to the second child.
    RemapTree(*copy, remapper);
    // Restored, not cleared: a copy made during a load leaves the load running, and EndLoad then
    // makes its calls.
    loading_ = wasLoading;
    if (!loading_ && copy->ActiveInHierarchy()) {
        copy->AwakeTree();
        if (copy->ActiveInHierarchy())
            copy->EnableTree();
    }
    return copy;
}

void Scene::Destroy(Object* object) {
    if (object == nullptr || object == root_.get() || object == templates_.get())
        return;
    if (object->destroyPending_)
        return;
    object->destroyPending_ = true;
    pendingDestroy_.push_back(Handle<Object>(object));
}

void Scene::FlushDestroyed() {
    // An OnDisable or OnDestroy may ask for further destructions; these land in the emptied
    // pending list and go in another round of this loop.
    while (!pendingDestroy_.empty()) {
        std::vector<Handle<Object>>& batch = destroyBatch_;
        batch.swap(pendingDestroy_);
        for (auto& h : batch) {
            Object* o = h.Get();
            if (o == nullptr)
                continue;  // went with a destroyed parent
            // Makes the calls but frees nothing yet, so objects of the same batch still exist
            // while the others get their OnDestroy.
            o->DestroyTree();
        }
        // Out of their parents' child lists, one pass per parent: many siblings often go at
        // once (a level's beads, a refused scene).
        std::unordered_set<const Object*> leaving;
        std::unordered_set<const Object*> seenParents;
        std::vector<Handle<Object>> parents;
        for (auto& h : batch) {
            Object* o = h.Get();
            if (o == nullptr || o->parent_ == nullptr)
                continue;
            leaving.insert(o);
            if (seenParents.insert(o->parent_).second)
                parents.emplace_back(o->parent_);
        }
        // Parents are held as handles because one may be freed during this loop. If A holds B and
        // B holds C, with B and C both leaving, erasing B from A frees C too, and the handle to B
        // then gives nullptr.
        for (auto& p : parents) {
            if (Object* parent = p.Get()) {  // not gone with a parent of its own
                std::erase_if(parent->children_,
                              [&](const auto& c) { return leaving.count(c.get()) != 0; });
            }
        }
        batch.clear();
    }
}

namespace {
Object* FindActiveByName(Object& o, std::string_view name) {
    // The own flag is enough here, as the walk comes from above and has already stopped at an
    // inactive ancestor.
    if (!o.ActiveSelf())
        return nullptr;
    if (o.name == name)
        return &o;
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        if (Object* f = FindActiveByName(o.Child(i), name))
            return f;
    }
    return nullptr;
}
}  // namespace

Object* Scene::Find(std::string_view name) const {
    for (size_t i = 0; i < root_->ChildCount(); ++i) {
        if (Object* f = FindActiveByName(root_->Child(i), name))
            return f;
    }
    return nullptr;
}

Object* Scene::FindPath(std::string_view path) const {
    // Object::Find would answer these two with the root itself.
    if (path.empty() || path == "/")
        return nullptr;
    return root_->Find(path);
}

Object* Scene::FindTemplate(std::string_view path) const {
    return templates_->Find(path);
}

void Scene::EndLoad() {
    // Cleared first, so that components attached or objects switched on from within an Awake get
    // their calls at once.
    loading_ = false;
    root_->AwakeTree();
    root_->EnableTree();
}

void Scene::Register(Component& c) {
    // A negative slot means not on the list, which keeps a component from being entered twice;
    // otherwise it is the component's index there.
    if (c.updateSlot_ < 0 && c.WantsUpdate()) {
        c.updateSlot_ = static_cast<int32_t>(updateList_.size());
        updateList_.push_back(&c);
    }
    if (c.fixedSlot_ < 0 && c.WantsFixedUpdate()) {
        c.fixedSlot_ = static_cast<int32_t>(fixedList_.size());
        fixedList_.push_back(&c);
    }
    if (!c.started_ && c.startSlot_ < 0) {
        c.startSlot_ = static_cast<int32_t>(startList_.size());
        startList_.push_back(&c);
    }
}

void Scene::Unregister(Component& c) {
    if (c.updateSlot_ >= 0) {
        // Nulled instead of erased, so that a walk in progress keeps its place and the slots of
        // the other components stay right.
        updateList_[static_cast<size_t>(c.updateSlot_)] = nullptr;
        c.updateSlot_ = -1;
        compactLists_ = true;
    }
    if (c.fixedSlot_ >= 0) {
        fixedList_[static_cast<size_t>(c.fixedSlot_)] = nullptr;
        c.fixedSlot_ = -1;
        compactLists_ = true;
    }
    // Needs no packing, since RunStarts clears the whole list at its end.
    if (c.startSlot_ >= 0) {
        startList_[static_cast<size_t>(c.startSlot_)] = nullptr;
        c.startSlot_ = -1;
    }
}

namespace {
template <class Slot>
void Compact(std::vector<Component*>& list, Slot slot) {
    // Packs in place and keeps the order: A, null, C becomes A, C, with C's slot going from 2 to
    // 1.
    size_t w = 0;
    for (Component* c : list) {
        if (c == nullptr)
            continue;
        c->*slot = static_cast<int32_t>(w);
        list[w++] = c;
    }
    list.resize(w);
}
}  // namespace

void Scene::RunStarts() {
    // Starts may enable further components; those start in this same pass.
    for (size_t i = 0; i < startList_.size(); ++i) {
        Component* c = startList_[i];
        if (c == nullptr)
            continue;
        c->startSlot_ = -1;
        if (c->started_ || !c->enabledCalled_)
            continue;
        // Set before the call, so that a component disabled and enabled again inside its own Start
        // is not queued for a second one.
        c->started_ = true;
        c->Start();
    }
    startList_.clear();
}

void Scene::RunFixedUpdate() {
    size_t n = fixedList_.size();  // components added during the walk run from the next step
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedList_[i];
        if (c != nullptr && c->started_)
            c->FixedUpdate();
    }
    if (compactLists_) {
        // One flag serves both lists, so both are packed before it is cleared.
        Compact(updateList_, &Component::updateSlot_);
        Compact(fixedList_, &Component::fixedSlot_);
        compactLists_ = false;
    }
}

void Scene::RunUpdate() {
    // The length is fixed up front: a component enabled during the walk is appended past n and
    // waits for the next frame. One disabled and enabled again also moves to the end, so it cannot
    // be updated twice in this walk.
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c != nullptr && c->started_)
            c->Update();
    }
    if (compactLists_) {
        Compact(updateList_, &Component::updateSlot_);
        Compact(fixedList_, &Component::fixedSlot_);
        compactLists_ = false;
    }
}

// Numbers count up from 0 across all scenes; ServiceId keeps one per type as the index into
// services_.
size_t Scene::NextServiceId() {
    static size_t next = 0;
    return next++;
}

}  // namespace engine
