#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// One row of a store file as found there.
struct StoreRow {
    std::string key;
    /// The value, or nothing when the row does not hold a 32-bit integer.
    std::optional<std::int32_t> value;
};

}  // namespace engine
