#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "platform/store/StoreLock.h"

namespace magbeads {

/// Why an output flag's path may not be used with the save at `savePath` (it would write the
/// store or one of its files, by any path); empty when it may. For every flag that writes a
/// file: --report, --sdk-log, --screenshot and the like.
[[nodiscard]] std::string OutputPathProblem(std::string_view flag, const std::string& path,
                                            const std::string& savePath);

/// This game's claim on its save, made before anything is opened.
struct SaveClaim {
    /// The claim, held for the whole run; null when refused.
    std::shared_ptr<engine::StoreLock> lock;
    /// Why the run may not start (a --save folder that does not exist, an output that names the
    /// save, another game on the save); empty when it may.
    std::string refusal;
    /// The refusal is another game playing on the save.
    bool saveInUse = false;
};

/// Checks the save and the output paths of `options` and claims the save. Creates the folders
/// of the default save path (never of a --save one), with a warning when that fails.
[[nodiscard]] SaveClaim ClaimSave(const Options& options);

}  // namespace magbeads
