#pragma once

#include "platform/core/Math.h"

namespace engine {

class Scene;

/// The screen the scene is shown on: size in pixels (the reference 1242 x 2688 by default).
struct Screen {
    Vec2 size{1242, 2688};
};

/// The scene's screen size in pixels (the reference size when no Screen service is set).
Vec2 ScreenOf(const Scene& scene);

}  // namespace engine
