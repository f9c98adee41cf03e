#pragma once

#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/replay/Replay.h"

namespace engine {
class Store;
}

namespace magbeads {

/// Reads the recording `options` names and checks that this game and scene can play it (or that
/// --replay-anyway was given), then makes `options` those of the recorded run: its seed, screen,
/// rewarded-video answers, remote values and abandon time. Nothing on failure, after one line
/// saying why.
[[nodiscard]] std::optional<Replay> LoadReplayFor(Options& options, const std::string& version);

/// The header of a recording of a run that starts from `store` under `options`.
[[nodiscard]] ReplayHeader HeaderFor(const Options& options, const engine::Store& store,
                                     const std::string& version);

/// Where a window keeps its recording beside the store file `savePath`: replays/last.mbreplay,
/// after the one there before has become previous.mbreplay. Empty when the folder cannot be
/// made.
[[nodiscard]] std::string KeptReplayPath(const std::string& savePath);

/// The report line without the figure a replay cannot repeat (the wall time).
[[nodiscard]] std::string ComparableReportLine(const std::string& line);

/// Whether a replay wrote what the recording did; `where` says where it first parted.
struct ReplayVerdict {
    bool same = true;
    std::string where;
};
[[nodiscard]] ReplayVerdict CompareReplay(const Replay& recorded,
                                          const std::vector<std::string>& reportLines,
                                          const std::vector<std::string>& sdkLines);

}  // namespace magbeads
