#pragma once

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/store/StoreFile.h"
#include "platform/store/StoreLock.h"

namespace engine {

/// What the store runs on: its file, or the rows of a file it could read but not write.
struct OpenedStoreFile {
    /// The file open for writing; nullptr when the store runs in memory.
    std::unique_ptr<StoreFile> file;
    /// The rows of a sound store file that cannot be written, for running on in memory.
    std::vector<StoreFile::Row> readOnlyRows;
    /// This game's claim on the file, held while the file is open.
    std::shared_ptr<StoreLock> lock;
};

/// Opens the store file at `path` for writing: claims it for this game (StoreLock), moves a
/// damaged file (and its companions) aside to `<path>.damaged-<UTC time>` and starts afresh, and
/// writes one line on `log` for anything it found. A file another program holds locked is waited
/// for, with a line on `log` when the wait begins, and is never taken for damage. When the store
/// has to run in memory (the file is claimed by another game, its folder does not exist, it
/// cannot be written), which has then been said on `log`, the file is null and a sound file's
/// rows are read for the run all the same. Creates no folder. A start that cannot open its store
/// for writing leaves no file or companion of its own behind.
OpenedStoreFile OpenStoreFile(const std::string& path, std::ostream& log,
                              std::chrono::system_clock::time_point now);

}  // namespace engine
