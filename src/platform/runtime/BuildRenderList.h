#pragma once

#include "platform/render/RenderList.h"

namespace engine {

class Scene;

/// Fills `out` with what the scene shows this frame: the main camera and its background, every
/// active mesh renderer, sprite renderer and world text, then every active canvas's images and
/// texts in drawing order (hierarchy order, canvases by sorting order).
void BuildRenderList(Scene& scene, RenderList& out);

}  // namespace engine
