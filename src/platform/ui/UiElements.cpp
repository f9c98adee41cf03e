/*
 * Gives the interface components and their enums the names reflection knows them by, and carries
 * out a button's click. Each Describe ties a text key to a member, and scene files use those keys,
 * so renaming one breaks the files that hold it. Button::Click goes the other way: it takes a
 * class name and a method name and finds the function to call through TypeRegistry.
 */
#include "platform/core/Diagnostics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

template <>
const std::vector<std::string_view>& EnumInfo<FillMethod>::Names() {
    static const std::vector<std::string_view> names{"Horizontal", "Vertical", "Radial360"};
    return names;
}
template <>
std::string_view EnumInfo<FillMethod>::TypeName() {
    return "FillMethod";
}
template <>
const std::vector<std::string_view>& EnumInfo<TextAlignment>::Names() {
    static const std::vector<std::string_view> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter",  "LowerRight"};
    return names;
}
template <>
std::string_view EnumInfo<TextAlignment>::TypeName() {
    return "TextAlignment";
}

void Image::Describe(FieldList<Image>& f) {
    f.Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount, Range{0, 1})
        .Field("fillMethod", &Image::fillMethod)
        .Field("raycastTarget", &Image::raycastTarget);
}

void Outline::Describe(FieldList<Outline>& f) {
    f.Field("effectColor", &Outline::effectColor).Field("effectDistance", &Outline::effectDistance);
}

void Text::Describe(FieldList<Text>& f) {
    f.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize, Range{0, 2000})
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment);
}

void WorldLabel::Describe(FieldList<WorldLabel>& f) {
    f.Field("text", &WorldLabel::text)
        .Field("size", &WorldLabel::size, Range{0, 100})
        .Field("color", &WorldLabel::color);
}

void ButtonBinding::Describe(FieldList<ButtonBinding>& f) {
    f.Field("target", &ButtonBinding::target)
        .Field("method", &ButtonBinding::method)
        .Field("argument", &ButtonBinding::argument);
}

void Button::Describe(FieldList<Button>& f) {
    f.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}

// Runs the bindings in list order and does not test `interactable`: picking a button that may be
// clicked is up to the caller.
void Button::Click() {
    // Copy first: an operation may reload the level and destroy this button's bindings.
    std::vector<ButtonBinding> calls = onClick;
    for (const auto& b : calls) {
        // A binding whose handle gives no component is skipped quietly, and the bindings after it
        // still run.
        Component* target = b.target.Get();
        if (target == nullptr)
            continue;
        // The lookup happens at each click, by the target's own class name. An unregistered class
        // and an unknown method both leave `m` null and end in the same warning.
        const ClassInfo* info = TypeRegistry::Instance().Find(target->ClassName());
        const MethodInfo* m = info ? info->FindMethod(b.method) : nullptr;
        if (m == nullptr) {
            Warn() << "button " << GetObject().Path() << ": " << target->ClassName()
                   << " has no operation " << b.method;
            continue;
        }
        m->invoke(target, b.argument);
    }
}

}  // namespace engine
