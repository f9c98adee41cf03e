#pragma once

#include <string_view>

#include "data/BallColor.h"
#include "data/SkinObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

class GameManager;

/// A bead: a plain coloured ball or a skin object, with the flags through which the tube, the
/// compartments and the surface coordinate. (Declarations the game flow needs; the bead's own
/// behaviour belongs with the board.)
class BallController : public engine::DescribedComponent<BallController> {
public:
    static constexpr std::string_view kClassName = "BallController";

    /// True for skin-object templates, false for plain balls.
    bool isSkinObject = false;
    /// The bead's colour.
    BallColor ballColor = BallColor::Blue;
    /// The bead's skin-object kind; `NonSkinObject` on plain balls.
    SkinObject skinObject = SkinObject::NonSkinObject;
    /// Scene time before which a surface contact does not start a return, seconds.
    float preventSurfaceCollisionUntil = 0;

    /// Paints a plain ball in `color` and links it to `manager`.
    void InitBall(BallColor color, GameManager& manager);
    /// Records a skin object's own look and links it to `manager`.
    void InitSkinObject(GameManager& manager);
};

}  // namespace magbeads
