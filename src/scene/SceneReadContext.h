#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/reflect/ReadContext.h"
#include "scene/AssetTable.h"
#include "scene/ReferenceResolver.h"
#include "scene/SceneProblem.h"

namespace magbeads {

/// One component entry of the scene file as it was built.
struct ComponentEntry {
    /// The component made for the entry (owned by its object).
    engine::Component* component = nullptr;
    /// Its class's description.
    const engine::ClassInfo* info = nullptr;
    /// JSON pointer of the entry ("/objects/0/components/1").
    std::string pointer;
    /// Whether reading the entry or resolving its references found a problem.
    bool hasProblems = false;
};

/// The loader's side of reading fields: collects problems, keeps references until the whole
/// file is read, and serves the asset table.
class SceneReadContext final : public engine::ReadContext {
public:
    SceneReadContext(const AssetTable& assets, std::vector<SceneProblem>& problems,
                     std::vector<ComponentEntry>& entries)
        : assets_(assets), problems_(problems), entries_(entries) {}

    void Error(const std::string& pointer, const std::string& message) override;
    void DeferReference(const std::string& pointer, std::string path, std::string className,
                        std::function<bool(engine::Entity*)> accepts,
                        std::function<void(engine::Entity*)> assign) override;
    std::shared_ptr<const void> FindAsset(std::type_index type, std::string_view name) override;

    /// Problems and references from now on belong to entry `index` (nullopt: to no entry).
    void SetCurrentEntry(std::optional<size_t> index) { current_ = index; }
    /// Resolves every reference read so far, assigning the found targets and reporting the rest.
    void ResolveReferences(const ReferenceResolver& resolver);

private:
    struct Deferred {
        std::string pointer;
        std::string path;
        std::string className;
        std::function<bool(engine::Entity*)> accepts;
        std::function<void(engine::Entity*)> assign;
        std::optional<size_t> entry;
    };
    void Report(std::optional<size_t> entry, std::string pointer, std::string message);

    const AssetTable& assets_;
    std::vector<SceneProblem>& problems_;
    std::vector<ComponentEntry>& entries_;
    std::vector<Deferred> deferred_;
    std::optional<size_t> current_;
};

}  // namespace magbeads
