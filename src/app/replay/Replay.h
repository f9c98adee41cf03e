#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Input.h"

namespace magbeads {

/// Everything a run starts from besides its frames: what a replay must match or take over.
struct ReplayHeader {
    /// The game that recorded it (`magbeads --version`).
    std::string gameVersion;
    /// FNV-1a hash of the scene file's bytes, 16 hex digits.
    std::string sceneHash;
    std::uint64_t seed = 1;
    /// Every key and value of the store as the run found it.
    std::map<std::string, std::int32_t> store;
    bool rewardedVideoAvailable = true;
    bool rewardedVideoWatched = true;
    std::map<std::string, std::string> remote;
    int screenWidth = 1242;
    int screenHeight = 2688;
    /// The abandon rule the run played under, simulated seconds.
    double maxSimSeconds = 300;

    bool operator==(const ReplayHeader&) const = default;
};

/// One frame as the run stepped it.
struct ReplayFrame {
    /// The frame's length, seconds, as handed to the engine.
    float seconds = 0;
    /// The input the frame latched.
    engine::InputSnapshot input;

    bool operator==(const ReplayFrame&) const = default;
};

/// A whole recording: how the run started, its frames, and what it wrote.
struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    /// The run's report lines (--report) and SDK log lines, in order.
    std::vector<std::string> reportLines, sdkLines;

    bool operator==(const Replay&) const = default;
};

/// The file format's version; a file of another version is refused.
inline constexpr std::uint32_t kReplayFormatVersion = 1;

/// The hash a replay header keeps of the scene file at `path`; empty when it cannot be read.
[[nodiscard]] std::string SceneFileHash(const std::string& path);

/// The header as the file keeps it, JSON.
[[nodiscard]] std::string ReplayHeaderJson(const ReplayHeader& header);

/// The bytes of a recording file holding `replay`.
[[nodiscard]] std::string EncodeReplay(const Replay& replay);

/// Reads a whole recording. A truncated record at the end (a run that was killed) is dropped;
/// anything else that is wrong gives no replay and `error` says what and where.
[[nodiscard]] std::optional<Replay> ReadReplay(const std::string& path, std::string* error);
/// Reads a recording from its bytes, as ReadReplay does from a file.
[[nodiscard]] std::optional<Replay> ParseReplay(const std::string& bytes, std::string* error);

}  // namespace magbeads
