#pragma once

#include <string>
#include <string_view>

namespace engine {

class Component;
class Object;
class Scene;

/// What a component class's consistency rule (`static void Check(const T&, CheckContext&)`)
/// may use once the whole scene file is read and every reference resolved: a place for
/// problems, addressed by field, and the scene to look at.
class CheckContext {
public:
    virtual ~CheckContext() = default;
    /// Records a problem at a field of the component being checked, by a JSON pointer relative
    /// to its entry ("levels/3", "slots/0/count"; "" for the whole entry).
    virtual void Error(std::string_view field, const std::string& message) = 0;
    /// Records a problem at a field of another component of the scene, as `Error` does for the
    /// one being checked (at the component being checked when `other` came from no entry).
    virtual void ErrorAt(const Component& other, std::string_view field,
                         const std::string& message) = 0;
    /// The scene being checked, with its live and template trees built; it has not started.
    [[nodiscard]] virtual Scene& GetScene() const = 0;
    /// The object a reference path names ("/Canvas/Panel", "@Bead/Model"), or nullptr.
    [[nodiscard]] virtual Object* FindObject(std::string_view path) const = 0;
    /// The component a reference path names ("/GameManager#GameManager"), or nullptr.
    [[nodiscard]] virtual Component* FindComponent(std::string_view path) const = 0;
};

}  // namespace engine
