#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/reflect/TypeRegistry.h"
#include "scene/AssetTable.h"
#include "scene/SceneProblem.h"

namespace magbeads {

/// What loading a scene file gave: its named assets and every problem found.
struct SceneLoadResult {
    /// The materials, meshes, sprites and clips the file names (empty when it had problems).
    AssetTable assets;
    /// Every problem, ordered by where it is in the file; empty when the scene is sound.
    std::vector<SceneProblem> problems;
    [[nodiscard]] bool Ok() const { return problems.empty(); }
};

/// Builds a scene from a scene file: objects, templates and components with their scene-set
/// fields, by the component classes the type registry describes. A scene with any problem is
/// never started.
class SceneLoader {
public:
    /// A loader by the classes of `registry`; a scene whose live tree lacks a component of one
    /// of `requiredClasses` is refused.
    explicit SceneLoader(const engine::TypeRegistry& registry = engine::TypeRegistry::Instance(),
                         std::vector<std::string> requiredClasses = {})
        : registry_(registry), requiredClasses_(std::move(requiredClasses)) {}

    /// Reads the file at `path` into `scene` (empty, with its services set) and starts it when
    /// sound; on any problem the scene stays empty and nothing wakes.
    [[nodiscard]] SceneLoadResult LoadFile(const std::string& path, engine::Scene& scene) const;
    /// As `LoadFile`, from the text of a scene file.
    [[nodiscard]] SceneLoadResult LoadText(std::string_view text, engine::Scene& scene) const;
    /// Builds the file into a scene of its own that never starts, and reports its problems.
    [[nodiscard]] std::vector<SceneProblem> CheckFile(const std::string& path) const;
    /// As `CheckFile`, from the text of a scene file.
    [[nodiscard]] std::vector<SceneProblem> CheckText(std::string_view text) const;

private:
    const engine::TypeRegistry& registry_;
    std::vector<std::string> requiredClasses_;
};

/// The largest scene file read, bytes; a larger one is refused before it is read.
inline constexpr size_t kMaxSceneFileBytes = size_t{64} << 20;

/// Checks the scene file at `path` for `--check-scene`: 0 when sound, else 2 with one line per
/// problem ("FILE: /json/pointer: what is wrong") on `err`.
int CheckScene(const std::string& path, std::ostream& err,
               const SceneLoader& loader = SceneLoader());

}  // namespace magbeads
