#pragma once

#include <cstdint>

namespace magbeads {

/// State of a skin pack as its button shows it.
enum class ButtonState : std::int32_t { Unaquirable, Unaquired, Aquired, Selected, ComingSoon };

}  // namespace magbeads
