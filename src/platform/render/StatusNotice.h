#pragma once

#include <string>

#include "platform/render/RenderList.h"

namespace engine {

/// A small lasting notice over the game, for a state the player must not miss (progress not
/// being saved): `text` on a red band along the bottom edge of the screen, appended after
/// everything else on `list`'s canvas for a screen of `screenSize` pixels.
void AppendStatusNotice(RenderList& list, Vec2 screenSize, const std::string& text);

}  // namespace engine
