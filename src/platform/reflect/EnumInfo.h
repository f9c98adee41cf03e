#pragma once

#include <string_view>
#include <vector>

namespace engine {

/// Names of an enumeration's values, by value. Specialise `Names()` and `TypeName()` for each
/// enumeration the scene file uses (the values must run 0, 1, 2, ...).
template <class E>
struct EnumInfo {
    static const std::vector<std::string_view>& Names();
    static std::string_view TypeName();
};

}  // namespace engine
