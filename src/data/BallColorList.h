#pragma once

#include <vector>

#include "data/BallColor.h"
#include "platform/core/Handle.h"

namespace magbeads {

class BallController;

/// The beads of one colour in the level, grouped at creation and emptied by `GameManager::Reset`.
struct BallColorList {
    /// The colour of the beads listed.
    BallColor ballColor = BallColor::Blue;
    /// The level's beads of that colour, in creation order.
    std::vector<engine::Handle<BallController>> balls;
};

}  // namespace magbeads
