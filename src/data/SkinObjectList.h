#pragma once

#include <vector>

#include "data/SkinObject.h"
#include "platform/core/Handle.h"

namespace magbeads {

class BallController;

/// The beads of one skin object kind in the level, grouped like `BallColorList`.
struct SkinObjectList {
    /// The kind of the beads listed.
    SkinObject skinObject = SkinObject::NonSkinObject;
    /// The level's beads of that kind, in creation order.
    std::vector<engine::Handle<BallController>> balls;
};

}  // namespace magbeads
