#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

/// A walled bin for one colour or skin object that counts the beads of its kind inside it and
/// hands out the drop points beads start from. (Declarations the game flow needs.)
class HomeCompartmentController : public engine::DescribedComponent<HomeCompartmentController> {
public:
    static constexpr std::string_view kClassName = "HomeCompartmentController";

    /// Beads of this kind counted inside.
    int ballsHomeCount = 0;
    /// The compartment is in play and counts.
    bool homeEnabled = false;

    /// Forgets the count and the cached bead lists when a level is torn down.
    void Reset();
    /// The next drop point's world position, raised by `stackHeight` per completed pass.
    engine::Vec3 getNextDropPointPosition(float stackHeight);
};

}  // namespace magbeads
