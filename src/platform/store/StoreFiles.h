#pragma once

#include <string>
#include <vector>

namespace engine {

/// Every file that belongs to the store at `storePath`: the store itself, its SQLite
/// companions (-wal, -shm, -journal) and its lock file.
[[nodiscard]] std::vector<std::string> StoreFileNames(const std::string& storePath);

/// Whether writing to `outputPath` would write one of the store's files (StoreFileNames), by
/// whatever path it is named: another spelling, a symbolic link (followed even when it points
/// at a file not yet there), a hard link.
[[nodiscard]] bool WritesStoreFile(const std::string& outputPath, const std::string& storePath);

}  // namespace engine
