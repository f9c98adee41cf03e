/*
 * Turns a path such as "/Menu/Play#Button" into an object or component, or into a message saying
 * why it cannot. Parse splits the text, Walk goes down from the scene or template root one name at
 * a time, and Resolve then takes the named component or looks for one that fits the field.
 * FindObject and FindComponent share the first two steps but drop the messages. Throughout, an
 * empty error text means success.
 */
#include "scene/ReferenceResolver.h"

#include <vector>

#include "scene/SuggestName.h"

namespace magbeads {

using engine::Component;
using engine::Entity;
using engine::Object;

namespace {

// The views refer to the children's own names, so use them before a child is renamed or destroyed.
std::vector<std::string_view> ChildNames(const Object& parent) {
    std::vector<std::string_view> names;
    for (size_t i = 0; i < parent.ChildCount(); ++i)
        names.push_back(parent.Child(i).name);
    return names;
}

// The first match wins, so a later sibling of the same name cannot be reached by path.
Object* ChildNamed(const Object& parent, std::string_view name) {
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        if (parent.Child(i).name == name)
            return &parent.Child(i);
    }
    return nullptr;
}

/// "(it has Image, Button)" or "(it has no components)".
std::string ComponentList(const Object& object) {
    if (object.ComponentCount() == 0)
        return "(it has no components)";
    std::string out = "(it has ";
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        out += (i > 0 ? ", " : "") + std::string(object.ComponentAt(i).ClassName());
    return out + ")";
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

}  // namespace

// Returns the error text, or an empty string on success. After an error `out` may be partly filled
// and should not be used.
std::string ReferenceResolver::Parse(std::string_view path, Parsed& out) {
    if (path.empty())
        return "a reference path is empty";
    if (path[0] != '/' && path[0] != '@') {
        return "a reference path starts with \"/\" (scene object) or \"@\" (template), found " +
               Quoted(path);
    }
    out.isTemplate = path[0] == '@';
    size_t hash = path.find('#');
    out.hasClass = hash != std::string_view::npos;
    // The first "#" ends the object path. In "/A/B#C" it is at 4, so 3 characters from index 1
    // give "A/B"; without one, the rest of the text is taken.
    out.objectPath = path.substr(1, out.hasClass ? hash - 1 : std::string_view::npos);
    if (out.hasClass) {
        out.className = path.substr(hash + 1);
        if (out.className.empty())
            return Quoted(path) + " names no class after \"#\"";
    }
    if (out.objectPath.empty())
        return Quoted(path) + " names no object";
    // Checks each name, so "/A//B" and "/A/" both fail. Walk depends on this: it stops when the
    // rest is empty and would take "/A/" for "/A".
    std::string_view rest = out.objectPath;
    while (true) {
        size_t slash = rest.find('/');
        if (rest.substr(0, slash).empty())
            return Quoted(path) + " has an empty name between slashes";
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    return "";
}

ReferenceResolver::Found ReferenceResolver::Walk(const Parsed& parsed) const {
    Object* cur = parsed.isTemplate ? &scene_.TemplateRoot() : &scene_.Root();
    std::string_view rest = parsed.objectPath;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        // Becomes empty after the last name, which ends the loop once that name is found.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        Object* next = ChildNamed(*cur, part);
        if (next == nullptr) {
            std::string where;
            // An object with no parent is the root itself, so the message gives the missing name
            // alone instead of a place to look under.
            if (cur->Parent() != nullptr) {
                where =
                    "no object " + Quoted(part) + " under " + Quoted(engine::ReferencePath(*cur));
            } else {
                where = parsed.isTemplate ? "no template " + Quoted(part)
                                          : "no object " + Quoted("/" + std::string(part));
            }
            // Suggestions come from the children at the level where the search failed, not from
            // the whole scene.
            return {nullptr, "dangling reference: " + where + DidYouMean(part, ChildNames(*cur))};
        }
        cur = next;
    }
    return {cur, ""};
}

// `accepts` decides what fits the field; `wantedClass` serves only the wording of the messages.
ResolvedReference ReferenceResolver::Resolve(std::string_view path, std::string_view wantedClass,
                                             const std::function<bool(Entity*)>& accepts) const {
    Parsed parsed;
    if (std::string error = Parse(path, parsed); !error.empty())
        return {nullptr, error};
    Found found = Walk(parsed);
    if (found.object == nullptr)
        return {nullptr, found.error};
    if (parsed.hasClass)
        return ResolveClass(parsed, *found.object, path, wantedClass, accepts);
    return ResolveOnObject(*found.object, path, wantedClass, accepts);
}

ResolvedReference ReferenceResolver::ResolveClass(
    const Parsed& parsed, Object& object, std::string_view path, std::string_view wantedClass,
    const std::function<bool(Entity*)>& accepts) const {
    // Names must match exactly, so naming a base class does not find a component of a derived one.
    std::vector<Component*> named;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (object.ComponentAt(i).ClassName() == parsed.className)
            named.push_back(&object.ComponentAt(i));
    }
    std::string objectPath = engine::ReferencePath(object);
    if (named.empty()) {
        // Asked only after the object has none, to tell an unknown class name from a known class
        // this object lacks.
        if (registry_.Find(parsed.className) == nullptr) {
            std::vector<std::string_view> classes;
            for (const auto& [name, info] : registry_.All())
                classes.push_back(name);
            return {nullptr, "unknown class " + Quoted(parsed.className) +
                                 DidYouMean(parsed.className, classes)};
        }
        return {nullptr, "dangling reference: " + Quoted(objectPath) + " has no " +
                             std::string(parsed.className) + " " + ComponentList(object)};
    }
    // Checked before `accepts`, so two components of the named class are an error whatever the
    // field takes.
    if (named.size() > 1) {
        return {nullptr, Quoted(path) + " is ambiguous: " + Quoted(objectPath) + " has " +
                             std::to_string(named.size()) + " " + std::string(parsed.className) +
                             " components"};
    }
    if (accepts(named[0]))
        return {named[0], ""};
    std::string found = ", found " + std::string(parsed.className);
    // The object would have fitted without the class part, so the message says to drop it.
    if (accepts(&object)) {
        return {nullptr, "reference to the wrong class: the field takes an object" + found +
                             "; drop the \"#" + std::string(parsed.className) + "\""};
    }
    return {nullptr,
            "reference to the wrong class: the field takes " + std::string(wantedClass) + found};
}

ResolvedReference ReferenceResolver::ResolveOnObject(Object& object, std::string_view path,
                                                     std::string_view wantedClass,
                                                     const std::function<bool(Entity*)>& accepts) {
    // The object itself comes first, so a field that takes it never looks at the components.
    if (accepts(&object))
        return {&object, ""};
    std::vector<Component*> fitting;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (accepts(&object.ComponentAt(i)))
            fitting.push_back(&object.ComponentAt(i));
    }
    std::string wanted = wantedClass.empty() ? "a component" : std::string(wantedClass);
    // A path without "#" works only when one component fits: with an Image and a Button, a field
    // accepting just the Button gets it. Two that fit are reported as ambiguous rather than
    // settled by order.
    if (fitting.size() == 1)
        return {fitting[0], ""};
    if (fitting.empty()) {
        return {nullptr, "reference to the wrong class: the field takes " + wanted + ", and " +
                             Quoted(path) + " has none " + ComponentList(object)};
    }
    return {nullptr, Quoted(path) + " is ambiguous: it has " + std::to_string(fitting.size()) +
                         " components the field could take " + ComponentList(object) +
                         "; name one with \"#Class\""};
}

// A "#Class" part must be well formed but is otherwise ignored: "/A#B" gives the object A.
Object* ReferenceResolver::FindObject(std::string_view path) const {
    Parsed parsed;
    if (!Parse(path, parsed).empty())
        return nullptr;
    return Walk(parsed).object;
}

// Needs a "#Class" part and gives nullptr without one. Unlike ResolveClass, it does not treat
// several components of that class as an error.
Component* ReferenceResolver::FindComponent(std::string_view path) const {
    Parsed parsed;
    if (!Parse(path, parsed).empty() || !parsed.hasClass)
        return nullptr;
    Object* object = Walk(parsed).object;
    return object != nullptr ? object->FindComponent(parsed.className) : nullptr;
}

}  // namespace magbeads
