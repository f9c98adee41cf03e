/*
 * Turns single field values into JSON and back, choosing the code for each C++ type at compile
 * time through specialisations of one template. A read checks the JSON's kind first, then size or
 * range, and assigns last, so bad input is reported to the ReadContext under the field's JSON
 * pointer and a scalar or vector keeps its earlier value. Lists hand each element to the element
 * type's codec, and asset names are looked up at once. References are handed to the context with a
 * callback that fills the handle, so a handle's address must hold until that callback has run.
 */
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/reflect/EnumInfo.h"
#include "platform/reflect/ReadContext.h"

namespace engine {

using Json = nlohmann::json;

/// A numeric range a field's value must lie in.
struct Range {
    // Both ends are inclusive, and an infinite end means no limit on that side. The default
    // therefore accepts every finite number, and CheckRange picks its message by which end is
    // infinite.
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

/// Reads, writes and remaps one field type. Specialised per type below; records and enums
/// get theirs from their registered descriptions.
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
inline std::string TypeName(const Json& j) {
    return j.type_name();
}
/// A number as a level designer wrote it: whole numbers without a fraction.
inline std::string NumberText(double v) {
    // The magnitude test comes before the cast because a double beyond the range of long long has
    // no defined conversion. So 3.0 gives "3", while 0.5 and 1e20 go through the JSON writer.
    if (std::isfinite(v) && std::abs(v) < 1e15 && v == std::floor(v))
        return std::to_string(static_cast<long long>(v));
    return Json(v).dump();
}
/// "a mesh", "an audio clip".
inline std::string WithArticle(std::string_view noun) {
    // The empty test must come first, as front() needs at least one character. Only lower-case
    // vowels count.
    bool vowel =
        !noun.empty() && std::string_view("aeiou").find(noun.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}
/// Numbers beyond this magnitude are refused for float fields: they would not fit a float.
inline constexpr double kFloatLimit = 1e30;
/// The JSON integer as a 64-bit value; nullopt for unsigned values past the signed range.
inline std::optional<int64_t> Integer(const Json& j) {
    // The JSON library keeps non-negative integers it parses as unsigned, and get<int64_t>() would
    // wrap the large ones: 18446744073709551615 would come out as -1 and could pass a later range
    // test. Callers check is_number_integer() first, which holds for signed and unsigned alike.
    if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    return j.get<int64_t>();
}
inline bool CheckRange(double v, const Range& r, ReadContext& ctx, const std::string& ptr) {
    // Written as the condition to pass, so that NaN, which fails every comparison, is refused.
    if (v >= r.min && v <= r.max)
        return true;
    std::string value = "value " + NumberText(v);
    // With a range of 1 to infinity, 0 reads "value 0 is below the minimum 1"; with 0 to 1, 2.5
    // reads "value 2.5 is outside 0..1".
    if (!std::isfinite(r.max)) {
        ctx.Error(ptr, value + " is below the minimum " + NumberText(r.min));
    } else if (!std::isfinite(r.min)) {
        ctx.Error(ptr, value + " is above the maximum " + NumberText(r.max));
    } else {
        ctx.Error(ptr, value + " is outside " + NumberText(r.min) + ".." + NumberText(r.max));
    }
    return false;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static constexpr const char* kType = "bool";
    static void Read(bool& v, const Json& j, ReadContext& ctx, const std::string& ptr,
                     const Range&) {
        // Nothing is converted: 0, 1 and "true" are refused.
        if (!j.is_boolean())
            return ctx.Error(ptr, "expected a bool, found " + detail::TypeName(j));
        v = j.get<bool>();
    }
    static Json Write(const bool& v) { return v; }
};

template <>
struct FieldCodec<int> {
    static constexpr const char* kType = "int";
    static void Read(int& v, const Json& j, ReadContext& ctx, const std::string& ptr,
                     const Range& r) {
        // A number written with a fraction part is refused even when whole: 3.0 is parsed as
        // floating point.
        if (!j.is_number_integer()) {
            return ctx.Error(ptr, "expected an integer, found " + detail::TypeName(j));
        }
        std::optional<int64_t> w = detail::Integer(j);
        // The empty test guards the two dereferences after it. Comparing at 64 bits means
        // 2147483648 is refused here instead of wrapping to a negative int below.
        if (!w || *w < std::numeric_limits<int>::min() || *w > std::numeric_limits<int>::max()) {
            return ctx.Error(ptr, "integer does not fit 32 bits");
        }
        if (detail::CheckRange(static_cast<double>(*w), r, ctx, ptr))
            v = static_cast<int>(*w);
    }
    static Json Write(const int& v) { return v; }
};

template <>
struct FieldCodec<float> {
    static constexpr const char* kType = "float";
    static void Read(float& v, const Json& j, ReadContext& ctx, const std::string& ptr,
                     const Range& r) {
        if (!j.is_number())
            return ctx.Error(ptr, "expected a number, found " + detail::TypeName(j));
        double d = j.get<double>();
        if (!std::isfinite(d) || std::abs(d) > detail::kFloatLimit)
            return ctx.Error(ptr, "number is too large for a float");
        // The range is checked on the double, before narrowing. With a maximum of 0.1, the text
        // 0.1 passes, whereas the nearest float is slightly above 0.1 and would fail.
        if (detail::CheckRange(d, r, ctx, ptr))
            v = static_cast<float>(d);
    }
    // The float widens to a double in the JSON, so 0.1f is written as 0.10000000149011612, which
    // reads back as the same float.
    static Json Write(const float& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kType = "string";
    static void Read(std::string& v, const Json& j, ReadContext& ctx, const std::string& ptr,
                     const Range&) {
        if (!j.is_string())
            return ctx.Error(ptr, "expected a string, found " + detail::TypeName(j));
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

namespace detail {
/// Reads 2 to N numbers (`minCount` at least), each within `r`.
template <size_t N>
bool ReadFloats(float (&out)[N], size_t minCount, const Json& j, ReadContext& ctx,
                const std::string& ptr, const Range& r = {}) {
    // Returns false at the first problem, after reporting just that one, and may by then have
    // written earlier elements to `out`. When fewer than N numbers are given, the rest of `out`
    // keeps what the caller put there.
    if (!j.is_array() || j.size() < minCount || j.size() > N) {
        ctx.Error(ptr, "expected an array of " + std::to_string(minCount) +
                           (minCount == N ? "" : " to " + std::to_string(N)) + " numbers");
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.Error(ptr + "/" + std::to_string(i), "expected a number");
            return false;
        }
        // Negated so that NaN is refused along with large magnitudes.
        if (!(std::abs(j[i].get<double>()) <= kFloatLimit)) {
            ctx.Error(ptr + "/" + std::to_string(i), "number is too large for a float");
            return false;
        }
        if (!CheckRange(j[i].get<double>(), r, ctx, ptr + "/" + std::to_string(i)))
            return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static constexpr const char* kType = "vec2";
    static void Read(Vec2& v, const Json& j, ReadContext& ctx, const std::string& ptr,
                     const Range& r) {
        // Read into a copy, because ReadFloats can fail halfway: [1, "x"] sets f[0] to 1 and then
        // fails, and `v` must not end up half changed.
        float f[2] = {v.x, v.y};
        if (detail::ReadFloats(f, 2, j, ctx, ptr, r))
            v = {f[0], f[1]};
    }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
    static constexpr const char* kType = "vec3";
    static void Read(Vec3& v, const Json& j, ReadContext& ctx, const std::string& ptr,
                     const Range& r) {
        float f[3] = {v.x, v.y, v.z};
        if (detail::ReadFloats(f, 3, j, ctx, ptr, r))
            v = {f[0], f[1], f[2]};
    }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

/// Colours are [r, g, b] or [r, g, b, a], each 0 to 1, or a "#rrggbb" / "#rrggbbaa" text.
template <>
struct FieldCodec<Color> {
    static constexpr const char* kType = "color";
    static void Read(Color& v, const Json& j, ReadContext& ctx, const std::string& ptr,
                     const Range&);
    // Gives four numbers whichever form the colour was read from.
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

/// Enumerations: their value's name, or the integer.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kType = "enum";
    static void Read(E& v, const Json& j, ReadContext& ctx, const std::string& ptr, const Range&) {
        const auto& names = EnumInfo<E>::Names();
        if (j.is_string()) {
            auto s = j.get<std::string>();
            // A name's position in the list is the enum value, so the order of Names() must match
            // the enumeration. The match is exact, including case.
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == s) {
                    v = static_cast<E>(i);
                    return;
                }
            }
            return ctx.Error(ptr,
                             "unknown " + std::string(EnumInfo<E>::TypeName()) + " \"" + s + "\"");
        }
        if (j.is_number_integer()) {
            std::optional<int64_t> i = detail::Integer(j);
            // The negative test precedes the cast to unsigned, where -1 would turn into a huge
            // number. With three names, 0 to 2 are accepted.
            if (!i || *i < 0 || static_cast<uint64_t>(*i) >= names.size()) {
                return ctx.Error(ptr, std::string(EnumInfo<E>::TypeName()) + " value " + j.dump() +
                                          " is out of range");
            }
            v = static_cast<E>(*i);
            return;
        }
        ctx.Error(ptr, "expected a " + std::string(EnumInfo<E>::TypeName()) + " name");
    }
    static Json Write(const E& v) {
        const auto& names = EnumInfo<E>::Names();
        // A negative value becomes a huge index here, so it takes the numeric branch like any
        // other value without a name.
        auto i = static_cast<size_t>(v);
        return i < names.size() ? Json(names[i]) : Json(static_cast<int>(v));
    }
};

/// Lists: a JSON array, each element read by its own codec; the range applies to each.
template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* kType = "list";
    static void Read(std::vector<T>& v, const Json& j, ReadContext& ctx, const std::string& ptr,
                     const Range& r) {
        if (!j.is_array())
            return ctx.Error(ptr, "expected an array, found " + detail::TypeName(j));
        // Clearing first gives every element a fresh default, so nothing from the old list shows
        // through where an element fails to read. Unlike the scalar codecs, this drops the old
        // contents before the elements are checked; a bad element is reported and the others are
        // still read.
        v.clear();
        // Sized once before the loop: reading a Handle element keeps a pointer to it, which
        // growing the vector element by element would leave dangling.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldCodec<T>::Read(v[i], j[i], ctx, ptr + "/" + std::to_string(i), r);
        }
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
    static void Remap(std::vector<T>& v, const HandleRemapper& m) {
        // Element types whose codec has no Remap, such as int or string, compile to an empty body.
        if constexpr (requires(T & t) { FieldCodec<T>::Remap(t, m); }) {
            for (auto& e : v)
                FieldCodec<T>::Remap(e, m);
        }
    }
};

/// The path a scene file names `object` by: "/A/B" in the live tree, "@T/B" among templates.
std::string ReferencePath(const Object& object);

/// References: a path to an object ("/Canvas/Panel", templates "@Bead/Child") or to a
/// component on it ("/Canvas/Panel#Image"; without "#" the one component of the type).
template <class T>
struct FieldCodec<Handle<T>> {
    static constexpr const char* kType = "reference";
    static void Read(Handle<T>& v, const Json& j, ReadContext& ctx, const std::string& ptr,
                     const Range&) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        if (!j.is_string()) {
            return ctx.Error(ptr, "expected a reference path, found " + detail::TypeName(j));
        }
        std::string className;
        // Object and Component pass an empty class name; any other T must provide kClassName.
        if constexpr (!std::is_same_v<T, Object> && !std::is_same_v<T, Component>) {
            className = std::string(T::kClassName);
        }
        // The callback writes through this raw pointer after Read has returned, so the field must
        // be neither moved nor destroyed before then. Until it runs, `v` keeps its earlier value.
        Handle<T>* target = &v;
        ctx.DeferReference(
            ptr, j.get<std::string>(), className,
            [](Entity* e) { return dynamic_cast<T*>(e) != nullptr; },
            [target](Entity* e) { *target = Handle<T>(dynamic_cast<T*>(e)); });
    }
    static Json Write(const Handle<T>& v) {
        if constexpr (std::is_same_v<T, Object>) {
            // An empty handle becomes null, which Read turns back into an empty handle.
            return v ? Json(ReferencePath(*v)) : Json(nullptr);
        } else {
            // The component's own class, which may be a subclass of T.
            return v ? Json(ReferencePath(v->GetObject()) + "#" + std::string(v->ClassName()))
                     : Json(nullptr);
        }
    }
    static void Remap(Handle<T>& v, const HandleRemapper& m) { m.Remap(v); }
};

/// Assets (materials, meshes, sprites, clips): by name.
template <class T>
struct FieldCodec<std::shared_ptr<const T>> {
    static constexpr const char* kType = "asset";
    static void Read(std::shared_ptr<const T>& v, const Json& j, ReadContext& ctx,
                     const std::string& ptr, const Range&) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) {
            return ctx.Error(ptr, "expected the name of " + detail::WithArticle(T::kAssetKind));
        }
        auto name = j.get<std::string>();
        // The lookup key is the type together with the name, so the same name may serve for assets
        // of different types.
        auto found = ctx.FindAsset(std::type_index(typeid(T)), name);
        if (!found)
            return ctx.Error(ptr, std::string("no ") + T::kAssetKind + " named \"" + name + "\"");
        // This cast checks nothing at run time: it relies on FindAsset returning a T when asked
        // with T's type.
        v = std::static_pointer_cast<const T>(found);
    }
    static Json Write(const std::shared_ptr<const T>& v) {
        return v ? Json(v->name) : Json(nullptr);
    }
};

}  // namespace engine
