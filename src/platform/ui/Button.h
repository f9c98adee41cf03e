#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

/// One operation a button calls when tapped: a component and the name of one of its described
/// operations, with an integer argument for operations that take one.
struct ButtonBinding {
    static constexpr const char* kRecordName = "ButtonBinding";
    static void Describe(FieldList<ButtonBinding>& f);
    Handle<Component> target;
    std::string method;
    int argument = 0;
};

/// A tappable interface element: a tap that starts and ends on its rectangle calls its bound
/// operations in order.
class Button : public DescribedComponent<Button> {
public:
    static constexpr std::string_view kClassName = "Button";
    static void Describe(FieldList<Button>& f);

    bool interactable = true;
    std::vector<ButtonBinding> onClick;

    /// Calls every bound operation (what a tap does).
    void Click();

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

}  // namespace engine
