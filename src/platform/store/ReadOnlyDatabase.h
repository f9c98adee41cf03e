#pragma once

#include <memory>
#include <string>

#include "platform/store/Sqlite.h"

namespace engine {

/// A read-only connection to a database file that leaves the file and its companions as it found
/// them: it never checkpoints a log into the file, opens a file without companions as immutable
/// (so SQLite makes no -wal or -shm for the look), and removes any companion that SQLite had to
/// create all the same once it closes.
/// Removes the companions of the database at `path` that a connection made and left behind:
/// a -wal when there was none before and it holds nothing, a -shm when there was none before.
void RemoveCreatedCompanions(const std::string& path, bool hadWal, bool hadShm);

class ReadOnlyDatabase {
public:
    /// Opens `path` read-only; on failure the result says why (with the connection's message).
    /// A busy file is waited for as `wait` says, or for a short while without one.
    static SqliteResult Open(const std::string& path, std::unique_ptr<ReadOnlyDatabase>& out,
                             SqliteWait* wait = nullptr);

    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;
    /// Closes the connection, then removes the companions the look created.
    ~ReadOnlyDatabase();

    /// The open connection.
    [[nodiscard]] sqlite3* Get() const { return db_.get(); }

private:
    ReadOnlyDatabase(std::string path, bool hadWal, bool hadShm);

    std::string path_;
    bool hadWal_, hadShm_;
    SqliteDb db_;
};

}  // namespace engine
