#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// Reserves room for `count` elements in `v` and writes that storage through now (the elements
/// it holds stay as they are), so that the room is the process's memory from the start rather
/// than page by page as a larger level first needs it.
template <class T, class Allocator>
void ReserveWrittenThrough(std::vector<T, Allocator>& v, std::size_t count) {
    if (count <= v.size())
        return;
    v.reserve(count);
    const std::size_t size = v.size();
    v.resize(count);
    v.resize(size);
}

}  // namespace engine
