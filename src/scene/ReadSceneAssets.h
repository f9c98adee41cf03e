#pragma once

#include <string>

#include "platform/reflect/FieldCodec.h"
#include "platform/reflect/ReadContext.h"
#include "scene/AssetTable.h"

namespace magbeads {

/// Reads the file's "assets" section (materials, meshes, sprites and clips by name) at
/// `pointer` into `table`, reporting problems to `ctx`.
void ReadSceneAssets(const engine::Json& assets, const std::string& pointer,
                     engine::ReadContext& ctx, AssetTable& table);

}  // namespace magbeads
