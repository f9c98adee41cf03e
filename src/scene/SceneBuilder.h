#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/reflect/TypeRegistry.h"
#include "scene/AssetTable.h"
#include "scene/SceneProblem.h"
#include "scene/SceneReadContext.h"

namespace magbeads {

/// One pass of building a scene from a scene file's text: parse, assets, templates, objects,
/// references, then the components' consistency rules. A sound scene is left loading (nothing
/// has started); on any problem everything built is taken out again and the loading state
/// ended on the empty tree, so the scene is as it was and nothing woke.
class SceneBuilder {
public:
    /// A builder into `scene` by the classes of `registry`; a scene without a component of each
    /// of `requiredClasses` in its live tree is refused.
    SceneBuilder(engine::Scene& scene, const engine::TypeRegistry& registry,
                 std::vector<std::string> requiredClasses = {})
        : scene_(scene),
          registry_(registry),
          requiredClasses_(std::move(requiredClasses)),
          context_(assets_, problems_, entries_) {}

    /// Builds `text` into the scene, which must be empty and not loading; returns whether the
    /// scene is sound.
    bool Build(std::string_view text);

    [[nodiscard]] std::vector<SceneProblem>& Problems() { return problems_; }
    [[nodiscard]] AssetTable& Assets() { return assets_; }

private:
    using SiblingNames = std::map<std::string, std::string, std::less<>>;
    void BuildDocument(const engine::Json& doc);
    void BuildObjects(const engine::Json& list, const std::string& pointer, engine::Object* parent,
                      bool templates);
    void BuildObject(const engine::Json& j, const std::string& pointer, engine::Object* parent,
                     bool templates, SiblingNames& siblings);
    std::string ReadName(const engine::Json& j, const std::string& pointer, SiblingNames& siblings);
    /// Reads "position", "rotation" or "scale"; false for any other key.
    bool ReadTransform(const std::string& key, const engine::Json& value,
                       const std::string& pointer, engine::Object& object);
    void BuildComponent(const engine::Json& j, const std::string& pointer, engine::Object& object);
    /// Refuses scales that leave a collider on the object or below it no shape.
    void CheckColliderScales();
    void CheckRequiredClasses();
    void Clear();

    /// An object made from the file, and its JSON pointer.
    struct BuiltObject {
        engine::Object* object;
        std::string pointer;
    };

    engine::Scene& scene_;
    const engine::TypeRegistry& registry_;
    std::vector<std::string> requiredClasses_;
    AssetTable assets_;
    std::vector<SceneProblem> problems_;
    std::vector<ComponentEntry> entries_;
    std::vector<BuiltObject> built_;
    SceneReadContext context_;
    int depth_ = 0;  // object lists being built, outermost included
};

}  // namespace magbeads
