/*
 * Records problems while a scene is read and holds references back until the objects exist.
 * DeferReference queues them during reading, and ResolveReferences later works through the queue
 * and empties it.
 */
#include "scene/SceneReadContext.h"

namespace magbeads {

void SceneReadContext::Report(std::optional<size_t> entry, std::string pointer,
                              std::string message) {
    // Tests whether an index is present, so entry 0 counts too. The mark makes SceneCheckContext
    // skip that entry's rule.
    if (entry)
        entries_[*entry].hasProblems = true;
    problems_.push_back({std::move(pointer), std::move(message)});
}

void SceneReadContext::Error(const std::string& pointer, const std::string& message) {
    Report(current_, pointer, message);
}

void SceneReadContext::DeferReference(const std::string& pointer, std::string path,
                                      std::string className,
                                      std::function<bool(engine::Entity*)> accepts,
                                      std::function<void(engine::Entity*)> assign) {
    // current_ is stored along because it has changed by the time the reference is resolved, and a
    // failure must still mark the component it came from.
    deferred_.push_back({pointer, std::move(path), std::move(className), std::move(accepts),
                         std::move(assign), current_});
}

std::shared_ptr<const void> SceneReadContext::FindAsset(std::type_index type,
                                                        std::string_view name) {
    return assets_.Find(type, name);
}

void SceneReadContext::ResolveReferences(const ReferenceResolver& resolver) {
    for (auto& d : deferred_) {
        ResolvedReference r = resolver.Resolve(d.path, d.className, d.accepts);
        if (r.target != nullptr) {
            d.assign(r.target);
        } else {
            Report(d.entry, d.pointer, r.error);
        }
    }
    deferred_.clear();
}

}  // namespace magbeads
