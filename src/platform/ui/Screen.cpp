/*
 * Looks the screen size up in the scene's services at each call.
 */
#include "platform/ui/Screen.h"

#include "platform/core/Scene.h"

namespace engine {

Vec2 ScreenOf(const Scene& scene) {
    const Screen* s = scene.GetService<Screen>();
    return s ? s->size : Vec2{1242, 2688};
}

}  // namespace engine
