/*
 * Runs the classes' rules on the built scene and turns what they report into problems with JSON
 * pointers. CheckAll sets current_ before each rule, and Error and ErrorAt read it to place a
 * message.
 */
#include "scene/SceneCheckContext.h"

namespace magbeads {

void SceneCheckContext::CheckAll() {
    for (const auto& entry : entries_) {
        if (entry.hasProblems || !entry.info->check)
            continue;
        current_ = &entry;
        entry.info->check(*entry.component, *this);
    }
    current_ = nullptr;
}

void SceneCheckContext::Report(const std::string& entryPointer, std::string_view field,
                               const std::string& message) {
    // "BallCount" and "/BallCount" thus give the same pointer, and an empty field leaves the
    // entry's own. Inner slashes stay, so "Items/2" points into a nested value.
    while (!field.empty() && field.front() == '/')
        field.remove_prefix(1);
    std::string pointer = entryPointer;
    if (!field.empty())
        pointer += "/" + std::string(field);
    problems_.push_back({std::move(pointer), message});
}

void SceneCheckContext::Error(std::string_view field, const std::string& message) {
    Report(current_ != nullptr ? current_->pointer : "", field, message);
}

void SceneCheckContext::ErrorAt(const engine::Component& other, std::string_view field,
                                const std::string& message) {
    for (const auto& entry : entries_) {
        if (entry.component == &other)
            return Report(entry.pointer, field, message);
    }
    // A component without a row in entries_ has no pointer to report at, so the message carries
    // its scene path and lands on the entry being checked.
    std::string where = engine::ReferencePath(other.GetObject()) + "#" +
                        std::string(other.ClassName()) + "/" + std::string(field);
    Report(current_ != nullptr ? current_->pointer : "", "", where + ": " + message);
}

engine::Object* SceneCheckContext::FindObject(std::string_view path) const {
    return resolver_.FindObject(path);
}

engine::Component* SceneCheckContext::FindComponent(std::string_view path) const {
    return resolver_.FindComponent(path);
}

}  // namespace magbeads
