#pragma once

#include <string>

#include "platform/store/Sqlite.h"

namespace engine {

/// The schema version a store file carries in PRAGMA user_version.
inline constexpr int kStoreSchemaVersion = 1;

/// What was found at a store path before the store opens it for writing. The check only reads:
/// it never checkpoints a log into the file, so a damaged file stays exactly as it was found.
struct StoreFileCheck {
    enum class Verdict {
        Missing,   ///< Nothing there: a fresh store starts.
        Usable,    ///< A sound store, a database with nothing in it yet, or an empty file.
        Damaged,   ///< Not a store this game can read; it is to be moved aside.
        Unusable,  ///< Cannot be read or is no file (a directory, no permission, I/O error).
    };
    Verdict verdict = Verdict::Missing;
    /// What was found, phrased to follow the path ("is not an SQLite database"); empty when sound.
    std::string finding;

    /// Looks at the file at `path` (and its companions) without changing either; a file busy
    /// with another connection's lock is waited for as `wait` says.
    static StoreFileCheck Of(const std::string& path, SqliteWait* wait = nullptr);
};

}  // namespace engine
