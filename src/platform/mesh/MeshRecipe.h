#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace engine {

/// A mesh name with its parameters, as written "Gem:facets=8,cut=drop". Generators read the
/// parameters through the typed getters, which note any value that is malformed or out of range.
class MeshRecipe {
public:
    /// Splits `text` into name and parameters; nullopt with `error` set when it is malformed.
    static std::optional<MeshRecipe> Parse(std::string_view text, std::string* error);

    [[nodiscard]] const std::string& Name() const { return name_; }
    /// The name and the parameters sorted by key: equal meshes have equal keys.
    [[nodiscard]] std::string Canonical() const;

    /// A number parameter within [min, max], else `fallback` when absent.
    float Number(std::string_view key, float fallback, float min, float max);
    /// A whole-number parameter within [min, max], else `fallback` when absent.
    int Integer(std::string_view key, int fallback, int min, int max);
    /// One of `options`, else `fallback` when absent.
    std::string Choice(std::string_view key, std::string_view fallback,
                       std::initializer_list<std::string_view> options);
    /// A 0 or 1 switch, else `fallback` when absent.
    bool Flag(std::string_view key, bool fallback);
    /// A colour written as six hex digits "rrggbb", else `fallback` when absent.
    Color Colour(std::string_view key, Color fallback);

    /// The first problem found by a getter, or a parameter no getter asked for; empty when sound.
    [[nodiscard]] std::string Problem() const;

private:
    const std::string* Raw(std::string_view key);
    void Fail(std::string message);

    std::string name_;
    std::map<std::string, std::string, std::less<>> params_;
    std::set<std::string, std::less<>> read_;
    std::string problem_;
};

}  // namespace engine
