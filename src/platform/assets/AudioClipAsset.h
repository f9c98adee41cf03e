#pragma once

#include <string>

namespace engine {

/// A named sound clip; `synth` names the clip the synthesiser makes (see the clip library).
struct AudioClipAsset {
    static constexpr const char* kAssetKind = "audio clip";
    /// Name in the scene file's asset table.
    std::string name;
    /// Name of the synthesised clip.
    std::string synth;
};

}  // namespace engine
