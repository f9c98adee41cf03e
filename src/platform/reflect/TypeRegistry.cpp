/*
 * Looks up component classes in one process-wide map, and a class's fields and methods by linear
 * search, with nullptr for an unknown name.
 */
#include "platform/reflect/TypeRegistry.h"

namespace engine {

const FieldInfo* ClassInfo::Find(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field)
            return &f;
    }
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view method) const {
    for (const auto& m : methods) {
        if (m.name == method)
            return &m;
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const ClassInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = classes_.find(name);
    // The pointer aims into a map node, so registering other classes leaves it valid.
    return it == classes_.end() ? nullptr : &it->second;
}

}  // namespace engine
