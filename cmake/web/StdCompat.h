// Fills in what the browser toolchain's standard library lacks of C++20, seen by every source
// file of the browser build alone (cmake/WebDeps.cmake).
#pragma once

#ifdef __cplusplus
#include <bit>
#include <version>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
