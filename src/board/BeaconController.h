#pragma once

#include <string_view>

#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

/// A marker that lights up one of the last beads outside their homes. (Declarations the game
/// flow needs.)
class BeaconController : public engine::DescribedComponent<BeaconController> {
public:
    static constexpr std::string_view kClassName = "BeaconController";
};

}  // namespace magbeads
