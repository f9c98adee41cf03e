#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/reflect/FieldCodec.h"
#include "scene/SceneProblem.h"

namespace magbeads {

/// Parses a scene file's text. A syntax error is reported with its line and column and gives no
/// document; a key written twice in one object (which JSON would silently settle for the later
/// value) is reported at its pointer.
[[nodiscard]] std::optional<engine::Json> ParseSceneJson(std::string_view text,
                                                         std::vector<SceneProblem>& problems);

}  // namespace magbeads
