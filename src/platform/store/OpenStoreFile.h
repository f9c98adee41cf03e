#pragma once

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "platform/store/StoreFile.h"

namespace engine {

/// Opens the store file at `path` for writing: creates missing folders, moves a damaged file
/// (and its companions) aside to `<path>.damaged-<UTC time>` and starts afresh, and writes one
/// line on `log` for anything it found. nullptr when the store has to run in memory, which has
/// then been said on `log`.
std::unique_ptr<StoreFile> OpenStoreFile(const std::string& path, std::ostream& log,
                                         std::chrono::system_clock::time_point now);

}  // namespace engine
