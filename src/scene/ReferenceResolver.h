#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

/// What a reference path resolved to: the target, or why there is none.
struct ResolvedReference {
    /// The object or component named, or nullptr.
    engine::Entity* target = nullptr;
    /// Why nothing fits, in the level designer's terms; empty when `target` is set.
    std::string error;
};

/// Turns the scene file's reference paths into objects and components of a built scene:
/// "/A/B" (live tree), "@T/B" (template tree), each optionally followed by "#Class" for the
/// component of that class on the object.
class ReferenceResolver {
public:
    ReferenceResolver(engine::Scene& scene, const engine::TypeRegistry& registry)
        : scene_(scene), registry_(registry) {}

    /// Resolves `path` for a field that takes what `accepts` accepts (`wantedClass` names it
    /// for messages; empty for an object or any component). Without "#Class" the path names
    /// the object itself when the field takes objects, else the one component on it the field
    /// takes.
    [[nodiscard]] ResolvedReference Resolve(
        std::string_view path, std::string_view wantedClass,
        const std::function<bool(engine::Entity*)>& accepts) const;
    /// The object `path` names (any "#Class" ignored), or nullptr.
    [[nodiscard]] engine::Object* FindObject(std::string_view path) const;
    /// The component "path#Class" names, or nullptr (also without "#Class").
    [[nodiscard]] engine::Component* FindComponent(std::string_view path) const;

private:
    struct Parsed {
        bool isTemplate = false;
        std::string_view objectPath;  // below the tree's root, without the leading '/' or '@'
        std::string_view className;   // after '#', empty when there is none
        bool hasClass = false;
    };
    struct Found {
        engine::Object* object = nullptr;
        std::string error;
    };
    [[nodiscard]] static std::string Parse(std::string_view path, Parsed& out);
    [[nodiscard]] Found Walk(const Parsed& parsed) const;
    [[nodiscard]] ResolvedReference ResolveClass(
        const Parsed& parsed, engine::Object& object, std::string_view path,
        std::string_view wantedClass, const std::function<bool(engine::Entity*)>& accepts) const;
    [[nodiscard]] static ResolvedReference ResolveOnObject(
        engine::Object& object, std::string_view path, std::string_view wantedClass,
        const std::function<bool(engine::Entity*)>& accepts);

    engine::Scene& scene_;
    const engine::TypeRegistry& registry_;
};

}  // namespace magbeads
