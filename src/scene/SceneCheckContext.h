#pragma once

#include <string>
#include <vector>

#include "platform/reflect/CheckContext.h"
#include "scene/ReferenceResolver.h"
#include "scene/SceneProblem.h"
#include "scene/SceneReadContext.h"

namespace magbeads {

/// Runs the consistency rules of the built scene's components, one entry at a time, reporting
/// at the fields they name.
class SceneCheckContext final : public engine::CheckContext {
public:
    SceneCheckContext(engine::Scene& scene, const ReferenceResolver& resolver,
                      const std::vector<ComponentEntry>& entries,
                      std::vector<SceneProblem>& problems)
        : scene_(scene), resolver_(resolver), entries_(entries), problems_(problems) {}

    /// Runs the rule of every entry whose class has one and whose own entry read cleanly (a
    /// rule looking at a field that failed to read would only repeat that problem).
    void CheckAll();

    void Error(std::string_view field, const std::string& message) override;
    void ErrorAt(const engine::Component& other, std::string_view field,
                 const std::string& message) override;
    [[nodiscard]] engine::Scene& GetScene() const override { return scene_; }
    [[nodiscard]] engine::Object* FindObject(std::string_view path) const override;
    [[nodiscard]] engine::Component* FindComponent(std::string_view path) const override;

private:
    void Report(const std::string& entryPointer, std::string_view field,
                const std::string& message);

    engine::Scene& scene_;
    const ReferenceResolver& resolver_;
    const std::vector<ComponentEntry>& entries_;
    std::vector<SceneProblem>& problems_;
    const ComponentEntry* current_ = nullptr;
};

}  // namespace magbeads
