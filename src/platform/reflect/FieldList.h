#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/reflect/FieldCodec.h"

namespace engine {

/// One described field: its name as the scene file spells it, its type, its default, and how
/// to read, write and remap it on an owner (a component or a record), passed as void*.
struct FieldInfo {
    std::string name;
    std::string type;
    Json defaultValue;
    Range range;
    std::function<void(void*, const Json&, ReadContext&, const std::string&)> read;
    std::function<Json(const void*)> write;
    std::function<void(void*, const HandleRemapper&)> remap;  // empty when it holds no handles
};

template <class M>
concept Remappable = requires(M& m, const HandleRemapper& r) {
    FieldCodec<M>::Remap(m, r);
};

/// A public operation that interface buttons may be bound to: no arguments, or one integer.
struct MethodInfo {
    std::string name;
    std::function<void(void*, int)> invoke;
};

/// The described fields of one owner type, in declaration order.
template <class Owner>
class FieldList {
public:
    /// Describes `member` under `name`, optionally with a range its values must lie in.
    template <class M, class B>
    requires std::is_base_of_v<B, Owner> FieldList& Field(std::string name, M B::*member,
                                                          Range range = {}) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldCodec<M>::kType;
        f.range = range;
        f.read = [member, range](void* o, const Json& j, ReadContext& ctx, const std::string& p) {
            FieldCodec<M>::Read(static_cast<Owner*>(o)->*member, j, ctx, p, range);
        };
        f.write = [member](const void* o) {
            return FieldCodec<M>::Write(static_cast<const Owner*>(o)->*member);
        };
        if constexpr (Remappable<M>) {
            f.remap = [member](void* o, const HandleRemapper& r) {
                FieldCodec<M>::Remap(static_cast<Owner*>(o)->*member, r);
            };
        }
        fields_.push_back(std::move(f));
        return *this;
    }
    /// Describes a parameterless operation buttons may call.
    FieldList& Method(std::string name, void (Owner::*fn)()) {
        methods_.push_back(
            {std::move(name), [fn](void* o, int) { (static_cast<Owner*>(o)->*fn)(); }});
        return *this;
    }
    /// Describes an operation taking one integer argument (the binding supplies it).
    FieldList& Method(std::string name, void (Owner::*fn)(int)) {
        methods_.push_back(
            {std::move(name), [fn](void* o, int a) { (static_cast<Owner*>(o)->*fn)(a); }});
        return *this;
    }
    [[nodiscard]] const std::vector<MethodInfo>& Methods() const { return methods_; }
    [[nodiscard]] const std::vector<FieldInfo>& All() const { return fields_; }
    [[nodiscard]] std::vector<FieldInfo>& All() { return fields_; }
    [[nodiscard]] const FieldInfo* Find(std::string_view name) const {
        for (const auto& f : fields_) {
            if (f.name == name)
                return &f;
        }
        return nullptr;
    }

private:
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

/// Escapes one JSON pointer token ("~" and "/").
std::string EscapePointerToken(const std::string& token);

/// Reads a JSON object into an owner through its field list: unknown keys are errors.
void ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Json& j, ReadContext& ctx,
                const std::string& pointer, std::string_view ownerName);
void RemapFields(const std::vector<FieldInfo>& fields, void* owner, const HandleRemapper& r);

/// Records (plain structs kept in component lists) describe themselves with
/// `static void Describe(FieldList<R>&)`.
template <class R>
concept DescribedRecord = requires(FieldList<R>& f) {
    R::Describe(f);
};

template <DescribedRecord R>
const FieldList<R>& RecordFields() {
    static const FieldList<R> fields = [] {
        FieldList<R> f;
        R::Describe(f);
        R defaults{};
        for (auto& info : f.All())
            info.defaultValue = info.write(&defaults);
        return f;
    }();
    return fields;
}

template <DescribedRecord R>
struct FieldCodec<R> {
    static constexpr const char* kType = "record";
    static void Read(R& v, const Json& j, ReadContext& ctx, const std::string& ptr, const Range&) {
        ReadFields(RecordFields<R>().All(), &v, j, ctx, ptr, R::kRecordName);
    }
    static Json Write(const R& v) {
        Json o = Json::object();
        for (const auto& f : RecordFields<R>().All())
            o[f.name] = f.write(&v);
        return o;
    }
    static void Remap(R& v, const HandleRemapper& r) {
        RemapFields(RecordFields<R>().All(), &v, r);
    }
};

}  // namespace engine
