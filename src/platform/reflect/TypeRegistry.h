#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/reflect/CheckContext.h"
#include "platform/reflect/FieldList.h"

namespace engine {

/// A component class as the scene file knows it: its name, how to make one, and its fields.
struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    /// The address the field descriptions work on for a component of this class (its own
    /// class's `this`); empty for classes not registered through `Register<T>()`.
    std::function<void*(Component&)> fieldOwner;
    /// The class's consistency rule, run once every reference of the scene is resolved; empty
    /// when the class declares none.
    std::function<void(const Component&, CheckContext&)> check;
    std::vector<MethodInfo> methods;
    [[nodiscard]] const FieldInfo* Find(std::string_view field) const;
    [[nodiscard]] const MethodInfo* FindMethod(std::string_view method) const;
};

/// Every component class the scene file may name. Classes register once, at start-up, through
/// `Register<T>()`, which calls `T::Describe(FieldList<T>&)` when the class has it and takes
/// `static void T::Check(const T&, CheckContext&)` as its consistency rule when it has one.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    void Register() {
        ClassInfo info;
        info.name = std::string(T::kClassName);
        info.create = [] { return std::make_unique<T>(); };
        info.fieldOwner = [](Component& c) -> void* { return static_cast<T*>(&c); };
        if constexpr (requires(const T& t, CheckContext& ctx) { T::Check(t, ctx); }) {
            info.check = [](const Component& c, CheckContext& ctx) {
                T::Check(static_cast<const T&>(c), ctx);
            };
        }
        FieldList<T> fields;
        if constexpr (requires(FieldList<T> & f) { T::Describe(f); })
            T::Describe(fields);
        T defaults{};
        for (auto& f : fields.All()) {
            f.defaultValue = f.write(&defaults);
            info.fields.push_back(std::move(f));
        }
        info.methods = fields.Methods();
        classes_[info.name] = std::move(info);
    }
    [[nodiscard]] const ClassInfo* Find(std::string_view name) const;
    [[nodiscard]] const std::map<std::string, ClassInfo, std::less<>>& All() const {
        return classes_;
    }

private:
    std::map<std::string, ClassInfo, std::less<>> classes_;
};

/// A component class whose scene-set fields are described: copies of it remap their handles
/// through the description.
template <class T, class Base = Component>
class DescribedComponent : public ComponentOf<T, Base> {
public:
    void RemapHandles(const HandleRemapper& remapper) override {
        if (const ClassInfo* info = TypeRegistry::Instance().Find(T::kClassName)) {
            RemapFields(info->fields, static_cast<T*>(this), remapper);
        }
    }
};

}  // namespace engine
