#pragma once

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/store/StoreFile.h"

namespace engine {

/// What the store runs on: its file, or the rows of a file it could read but not write.
struct OpenedStoreFile {
    /// The file open for writing; nullptr when the store runs in memory.
    std::unique_ptr<StoreFile> file;
    /// The rows of a sound store file that cannot be written, for running on in memory.
    std::vector<StoreFile::Row> readOnlyRows;
};

/// Opens the store file at `path` for writing: creates missing folders, moves a damaged file
/// (and its companions) aside to `<path>.damaged-<UTC time>` and starts afresh, and writes one
/// line on `log` for anything it found. When the store has to run in memory, which has then been
/// said on `log`, the file is null and a sound file's rows are read for the run all the same. A
/// first start that cannot create its store leaves no empty file behind.
OpenedStoreFile OpenStoreFile(const std::string& path, std::ostream& log,
                              std::chrono::system_clock::time_point now);

}  // namespace engine
