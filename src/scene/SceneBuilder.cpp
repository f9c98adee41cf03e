/*
 * Turns a scene file's text into a tree of objects with components, or into a sorted list of
 * problems and an empty scene. Build parses the text, then reads assets, templates and objects by
 * recursive descent, passing along a JSON pointer that says where each problem is. Reading goes on
 * after a problem, so one run reports as many as it can. On the way it fills `entries_`
 * (components) and `built_` (objects), which the checks use once the tree is whole. Reference
 * paths are resolved between building and checking.
 */
#include "scene/SceneBuilder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/components/Collider.h"

#include "scene/ParseSceneJson.h"
#include "scene/ReadSceneAssets.h"
#include "scene/ReferenceResolver.h"
#include "scene/SceneCheckContext.h"
#include "scene/SuggestName.h"

namespace magbeads {

using engine::Json;

namespace {

/// Deeper trees are surely a mistake, and would only strain the stack.
constexpr int kMaxDepth = 64;
/// Transforms past these are surely mistakes; the board is some twenty units across.
constexpr double kMaxPosition = 1e5;
constexpr double kMaxRotation = 3600;  // degrees: ten turns
// Bounds each local scale, and also the product of nested scales where a collider is concerned.
constexpr double kMaxScale = 1e4;
/// A collider's shape is its size times the scales above it: a scale this small, or 0, leaves
/// the physics nothing to collide with.
constexpr double kMinColliderScale = 1e-3;
/// A collider's world placement, its transforms and those above it together, stays this close.
constexpr double kMaxColliderDistance = 1e6;
constexpr std::array<std::string_view, 3> kSections = {"assets", "templates", "objects"};
constexpr std::array<std::string_view, 8> kObjectKeys = {
    "name", "active", "layer", "position", "rotation", "scale", "components", "children"};

template <size_t N>
std::vector<std::string_view> Names(const std::array<std::string_view, N>& names) {
    return {names.begin(), names.end()};
}

// The token is escaped because a key may itself hold the separator: in JSON Pointer the key "a/b"
// is written "a~1b". The overload for an index needs no escape, its token being digits only.
std::string Child(const std::string& pointer, const std::string& token) {
    return pointer + "/" + engine::EscapePointerToken(token);
}

std::string Child(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

/// Why `name` cannot name an object, or "".
std::string NameProblem(const std::string& name) {
    // The empty test must stay first: front() and back() below need at least one character.
    if (name.empty())
        return "an object's name is empty";
    if (name.find_first_of("/#") != std::string::npos)
        return "a name cannot hold \"/\" or \"#\": they separate the parts of reference paths";
    if (name[0] == '@')
        return "a name cannot start with \"@\": it marks template paths";
    // The cast matters for names outside ASCII: where char is signed their bytes are negative, and
    // std::isspace is undefined for such values.
    if (std::isspace(static_cast<unsigned char>(name.front())) ||
        std::isspace(static_cast<unsigned char>(name.back()))) {
        return "a name has spaces at its start or end";
    }
    return "";
}

/// Why a local transform part `key` of value `v` cannot be played, or "".
std::string TransformProblem(std::string_view key, engine::Vec3 v) {
    // Limits hold per axis, not for the vector's length, and the limit itself is allowed: a
    // position of (100000, 100000, 0) passes. A scale of 0 passes here too, and is refused later
    // only if it flattens a collider.
    for (float c : {v.x, v.y, v.z}) {
        if (key == "position" && std::abs(c) > kMaxPosition)
            return "a position is at most " + engine::detail::NumberText(kMaxPosition) +
                   " from its parent";
        if (key == "rotation" && std::abs(c) > kMaxRotation)
            return "an angle is at most " + engine::detail::NumberText(kMaxRotation) + " degrees";
        if (key == "scale" && c < 0)
            return "a scale cannot be negative: a mirrored object draws inside out";
        if (key == "scale" && c > kMaxScale)
            return "a scale is at most " + engine::detail::NumberText(kMaxScale);
    }
    return "";
}

/// Whether an object above `object` has a scale the collider check refuses already.
bool ScaledAwayAbove(const engine::Object& object) {
    // Starts at the parent, so the object's own scale is not judged here. The threshold must match
    // the one in CheckColliderScales, or an object could be reported twice or not at all.
    for (const engine::Object* o = object.Parent(); o != nullptr; o = o->Parent()) {
        engine::Vec3 s = o->GetTransform().LocalScale();
        if (std::min({s.x, s.y, s.z}) < kMinColliderScale)
            return true;
    }
    return false;
}

bool HasColliderBelow(const engine::Object& object) {
    std::vector<engine::Collider*> colliders;
    object.GetComponentsInChildren(colliders, true);
    return !colliders.empty();
}

}  // namespace

// Returns true only when no problem was recorded; a key written twice is enough to refuse the
// whole scene, though its document is still built and checked. On success the load begun here is
// left open: EndLoad is called only on the failing path.
bool SceneBuilder::Build(std::string_view text) {
    // Tested before BeginLoad, and returns without Clear, which would destroy the objects that are
    // already there.
    if (scene_.Root().ChildCount() > 0 || scene_.TemplateRoot().ChildCount() > 0) {
        problems_.push_back({"", "the scene to load into already holds objects"});
        return false;
    }
    scene_.BeginLoad();
    auto doc = ParseSceneJson(text, problems_);
    // Remembers whether there were sections to read at all. Without it, a syntax error would also
    // bring a complaint about every required class.
    const bool parsed = doc && doc->is_object();
    if (doc)
        BuildDocument(*doc);
    doc.reset();  // the tree is built: the text's copy can go
    // Paths can be resolved only now: a field may name an object that stands later in the file
    // than the field itself.
    ReferenceResolver resolver(scene_, registry_);
    context_.ResolveReferences(resolver);
    SceneCheckContext checks(scene_, resolver, entries_, problems_);
    checks.CheckAll();
    CheckColliderScales();
    if (parsed)
        CheckRequiredClasses();
    if (problems_.empty())
        return true;
    SortProblems(problems_);
    Clear();
    scene_.EndLoad();  // the tree is empty again: nothing wakes
    return false;
}

void SceneBuilder::BuildDocument(const Json& doc) {
    if (!doc.is_object()) {
        context_.Error("", std::string("a scene file is a JSON object with \"assets\", "
                                       "\"templates\" and \"objects\", found ") +
                               doc.type_name());
        return;
    }
    // An unknown section is reported and the known ones are still read. Each of the three may be
    // absent without a problem.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        std::string_view key = it.key();
        if (std::find(kSections.begin(), kSections.end(), key) == kSections.end()) {
            context_.Error(Child("", it.key()), "unknown section \"" + it.key() + "\"" +
                                                    DidYouMean(key, Names(kSections)));
        }
    }
    // Assets first: fields name them. Templates before objects only for a stable order.
    if (auto it = doc.find("assets"); it != doc.end())
        ReadSceneAssets(*it, "/assets", context_, assets_);
    if (auto it = doc.find("templates"); it != doc.end())
        BuildObjects(*it, "/templates", nullptr, true);
    if (auto it = doc.find("objects"); it != doc.end())
        BuildObjects(*it, "/objects", nullptr, false);
}

void SceneBuilder::BuildObjects(const Json& list, const std::string& pointer,
                                engine::Object* parent, bool templates) {
    if (!list.is_array()) {
        context_.Error(pointer,
                       std::string("expected an array of objects, found ") + list.type_name());
        return;
    }
    // `depth_` counts the lists now open. The top list enters at 0 and the 64th nested list at 63;
    // the next one finds 64 and is refused unread, even if empty. Both early returns come before
    // the increment, so the count stays balanced.
    if (depth_ >= kMaxDepth) {
        context_.Error(pointer,
                       "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        return;
    }
    ++depth_;
    // One map per list: names must differ among siblings only, and cousins may share one.
    SiblingNames siblings;
    for (size_t i = 0; i < list.size(); ++i)
        BuildObject(list[i], Child(pointer, i), parent, templates, siblings);
    --depth_;
}

void SceneBuilder::BuildObject(const Json& j, const std::string& pointer, engine::Object* parent,
                               bool templates, SiblingNames& siblings) {
    if (!j.is_object()) {
        context_.Error(pointer, std::string("expected an object, found ") + j.type_name());
        return;
    }
    // An unusable name does not stop the build: the object is created anyway, so that problems in
    // its components and children come out in the same run.
    std::string name = ReadName(j, pointer, siblings);
    engine::Object* object =
        templates ? scene_.CreateTemplate(name, parent) : scene_.CreateObject(name, parent);
    built_.push_back({object, pointer});
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        std::string p = Child(pointer, key);
        // ReadTransform answers whether the key was its own, not whether the value was good, so a
        // bad position is not reported again as an unknown key.
        if (key == "name" || ReadTransform(key, it.value(), p, *object))
            continue;
        if (key == "active") {
            bool active = true;
            engine::FieldCodec<bool>::Read(active, it.value(), context_, p, {});
            object->SetActive(active);
        } else if (key == "layer") {
            engine::FieldCodec<int>::Read(object->layer, it.value(), context_, p, {0, 31});
        } else if (key == "components") {
            if (!it.value().is_array()) {
                context_.Error(p, std::string("expected an array of component entries, found ") +
                                      it.value().type_name());
                continue;
            }
            for (size_t i = 0; i < it.value().size(); ++i)
                BuildComponent(it.value()[i], Child(p, i), *object);
        } else if (key == "children") {
            BuildObjects(it.value(), p, object, templates);
        } else {
            context_.Error(p, "unknown key \"" + key + "\" of an object" +
                                  DidYouMean(key, Names(kObjectKeys)));
        }
    }
}

std::string SceneBuilder::ReadName(const Json& j, const std::string& pointer,
                                   SiblingNames& siblings) {
    auto it = j.find("name");
    if (it == j.end()) {
        context_.Error(pointer, "an object needs a \"name\"");
        return "";
    }
    std::string p = Child(pointer, "name");
    if (!it->is_string()) {
        context_.Error(p, std::string("expected a name, found ") + it->type_name());
        return "";
    }
    std::string name = it->get<std::string>();
    if (std::string why = NameProblem(name); !why.empty()) {
        context_.Error(p, why);
        return name;
    }
    // emplace keeps the first holder of a name. With "Box" at /objects/0, /objects/2 and
    // /objects/5, the latter two are each reported as clashing with /objects/0. Names refused
    // above never enter the map.
    auto [first, fresh] = siblings.emplace(name, pointer);
    if (!fresh) {
        context_.Error(p, "duplicate name \"" + name + "\": the sibling at " + first->second +
                              " has it too, so a path cannot tell them apart");
    }
    return name;
}

bool SceneBuilder::ReadTransform(const std::string& key, const Json& value,
                                 const std::string& pointer, engine::Object& object) {
    engine::Transform& t = object.GetTransform();
    engine::Vec3 v;
    if (key == "position") {
        v = t.LocalPosition();
    } else if (key == "rotation") {
        v = {};
    } else if (key == "scale") {
        v = t.LocalScale();
    } else {
        return false;
    }
    // A grown problem count is how a failed read shows. The value is then dropped, so the
    // transform keeps what it had and no range complaint follows about a value that was never
    // read.
    size_t before = problems_.size();
    // A single number is a uniform scale: 2 becomes (2, 2, 2).
    if (key == "scale" && value.is_number()) {
        float s = 1;
        engine::FieldCodec<float>::Read(s, value, context_, pointer, {});
        v = {s, s, s};
    } else {
        engine::FieldCodec<engine::Vec3>::Read(v, value, context_, pointer, {});
    }
    if (problems_.size() != before)
        return true;
    if (std::string why = TransformProblem(key, v); !why.empty())
        context_.Error(pointer, why);
    else if (key == "position")
        t.SetLocalPosition(v);
    else if (key == "rotation")
        t.SetLocalEulerAngles(v);
    else
        t.SetLocalScale(v);
    return true;
}

// Needs the finished tree, since it looks both down for colliders and up for scales. Each object
// gets at most one problem here, and objects with no collider on or under them may have any scale
// TransformProblem let through, 0 included.
void SceneBuilder::CheckColliderScales() {
    for (const BuiltObject& b : built_) {
        const engine::Transform& t = b.object->GetTransform();
        engine::Vec3 s = t.LocalScale();
        if (std::min({s.x, s.y, s.z}) < kMinColliderScale && HasColliderBelow(*b.object)) {
            context_.Error(Child(b.pointer, "scale"),
                           "a scale below " + engine::detail::NumberText(kMinColliderScale) +
                               " leaves the collider on this object, or below it, no shape");
            continue;
        }
        // From here on only objects with a collider of their own matter. If a scale above is
        // already too small, that ancestor has been reported, and repeating it for every collider
        // beneath would bury the cause.
        if (b.object->GetComponent<engine::Collider>() == nullptr || ScaledAwayAbove(*b.object))
            continue;
        // Each scale may be sound and their product not: nested objects multiply them.
        engine::Vec3 w = t.LossyScale();
        engine::Vec3 p = t.Position();
        // Example: a parent and child both scaled 0.01 pass the local test, but the child's
        // product is 0.0001, under 0.001. Likewise a position of 20000 under a parent scaled 100
        // lands at 2000000, past the distance limit below.
        if (!(std::min({w.x, w.y, w.z}) >= kMinColliderScale &&
              std::max({w.x, w.y, w.z}) <= kMaxScale)) {
            context_.Error(Child(b.pointer, "scale"),
                           "with the scales above it, the collider's scale is outside " +
                               engine::detail::NumberText(kMinColliderScale) + ".." +
                               engine::detail::NumberText(kMaxScale));
        } else if (!(std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}) <=
                     kMaxColliderDistance)) {
            context_.Error(Child(b.pointer, "position"),
                           "with the transforms above it, the collider is further than " +
                               engine::detail::NumberText(kMaxColliderDistance) +
                               " from the centre of the world");
        }
    }
}

void SceneBuilder::CheckRequiredClasses() {
    for (const std::string& name : requiredClasses_) {
        // The rfind at 0 is a "starts with" test: an entry at /objects/0/components/1 counts, one
        // under /templates/ does not. Names are compared exactly.
        bool found = std::any_of(entries_.begin(), entries_.end(), [&](const ComponentEntry& e) {
            return e.info->name == name && e.pointer.rfind("/objects/", 0) == 0;
        });
        if (!found)
            context_.Error("/objects", "the game needs an object with a " + name + " component");
    }
}

void SceneBuilder::BuildComponent(const Json& j, const std::string& pointer,
                                  engine::Object& object) {
    if (!j.is_object()) {
        context_.Error(pointer,
                       std::string("expected a component entry {\"class\": ..., fields}, found ") +
                           j.type_name());
        return;
    }
    auto cls = j.find("class");
    if (cls == j.end()) {
        context_.Error(pointer, "a component entry needs a \"class\"");
        return;
    }
    std::string classPointer = Child(pointer, "class");
    if (!cls->is_string()) {
        context_.Error(classPointer,
                       std::string("expected a class name, found ") + cls->type_name());
        return;
    }
    std::string className = cls->get<std::string>();
    const engine::ClassInfo* info = registry_.Find(className);
    if (info == nullptr) {
        std::vector<std::string_view> known;
        for (const auto& [name, c] : registry_.All())
            known.push_back(name);
        context_.Error(classPointer,
                       "unknown class \"" + className + "\"" + DidYouMean(className, known));
        return;
    }
    std::unique_ptr<engine::Component> component = info->create();
    // A class may keep its described fields in something other than the component itself; the
    // readers below must get that owner, not the component.
    void* owner = info->fieldOwner ? info->fieldOwner(*component) : component.get();
    // The size before the push is the index the new entry is about to get, so these two lines must
    // keep their order. With 7 entries present, the current entry is 7.
    context_.SetCurrentEntry(entries_.size());
    entries_.push_back({component.get(), info, pointer, false});
    std::vector<std::string_view> fieldNames;
    for (const auto& f : info->fields)
        fieldNames.push_back(f.name);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "class")
            continue;
        std::string p = Child(pointer, it.key());
        if (const engine::FieldInfo* f = info->Find(it.key())) {
            f->read(owner, it.value(), context_, p);
        } else {
            context_.Error(p, "unknown field \"" + it.key() + "\" of " + className +
                                  DidYouMean(it.key(), fieldNames));
        }
    }
    context_.SetCurrentEntry(std::nullopt);
    // Ownership passes to the object only after the fields are read. The component stays at the
    // same address, so the raw pointer in `entries_` still holds. It is attached even if a field
    // failed, which lets the later checks see it.
    object.AttachComponent(std::move(component));
}

void SceneBuilder::Clear() {
    // Entries go first, as they point at components about to be destroyed.
    entries_.clear();
    for (engine::Object* tree : {&scene_.Root(), &scene_.TemplateRoot()}) {
        // Counting upwards relies on Destroy leaving the child list as it is until FlushDestroyed:
        // if children left at once, the loop would skip every second one.
        for (size_t i = 0; i < tree->ChildCount(); ++i)
            scene_.Destroy(&tree->Child(i));
    }
    scene_.FlushDestroyed();
}

}  // namespace magbeads
