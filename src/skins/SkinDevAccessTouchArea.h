#pragma once

#include <string_view>

#include "platform/core/Handle.h"
#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

class GameManager;

/// A hidden touch area of the developer gesture: reports to `GameManager` when a press on it
/// begins and when that press ends. Its object needs a `Button` (with no bindings) and a
/// `RectTransform`, so that taps find it; the image can be fully transparent.
class SkinDevAccessTouchArea : public engine::DescribedComponent<SkinDevAccessTouchArea> {
public:
    static constexpr std::string_view kClassName = "SkinDevAccessTouchArea";
    static void Describe(engine::FieldList<SkinDevAccessTouchArea>& f);

    /// The area's number in `GameManager::skinDevAccessSequence`.
    int uiItemNumber = 0;

    /// Finds the scene's "GameManager".
    void Start() override;
    /// Watches the pointer: a press that lands on this area starts a touch, its release ends it.
    void Update() override;
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }

private:
    engine::Handle<GameManager> gameManager;
    bool pressed = false;
};

}  // namespace magbeads
