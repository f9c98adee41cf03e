#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The files SQLite keeps beside a database, named by suffix; they belong with it wherever it goes.
inline constexpr std::array<std::string_view, 3> kDatabaseCompanions = {"-wal", "-shm", "-journal"};

/// Where a damaged file went, or why it could not be moved.
struct MovedAside {
    /// The new name of the file (when there was one); empty when nothing was moved.
    std::string name;
    /// The companion suffixes ("-wal", ...) that were moved along to `name` + suffix.
    std::vector<std::string> companions;
    /// Why the move failed; empty on success.
    std::string error;
};

/// The first free name `<path>.damaged-<UTC YYYYMMDDTHHMMSSZ>`, with `-2`, `-3`, ... appended when
/// that name or one of its companion names is already taken.
std::string DamagedName(const std::string& path, std::chrono::system_clock::time_point when);

/// Renames `path` and its companions to DamagedName(path, when) (companions first, so a database
/// never loses its log while it still sits at `path`); deletes and overwrites nothing. A failed
/// move puts back what it had moved.
MovedAside MoveAside(const std::string& path, std::chrono::system_clock::time_point when);

}  // namespace engine
