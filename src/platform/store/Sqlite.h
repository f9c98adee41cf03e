#pragma once

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Closes an SQLite connection; its statements must be finalized first.
struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
/// Finalizes a prepared SQLite statement.
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
/// An owned SQLite connection.
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
/// An owned prepared statement.
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

/// An SQLite result code with a readable message.
struct SqliteResult {
    int code = SQLITE_OK;
    std::string message;
    [[nodiscard]] bool Ok() const { return code == SQLITE_OK || code == SQLITE_DONE; }
    /// The primary result code (SQLITE_CORRUPT for SQLITE_CORRUPT_VTAB and so on).
    [[nodiscard]] int Primary() const { return code & 0xff; }
};

/// How long a connection waits for a lock another connection holds, and what it says when a wait
/// begins. Owned by the caller for as long as the connections it is set on.
struct SqliteWait {
    /// Called once, the first time any connection sharing this wait finds the file busy.
    std::function<void()> onWait;
    /// Waiting ends here; without one a wait lasts as long as the lock.
    std::optional<std::chrono::steady_clock::time_point> until;
    /// Whether a wait has begun (and onWait was called).
    bool waited = false;
};

/// Makes `db` wait as `wait` says whenever the file is busy; with nullptr a busy file fails the
/// call at once (SQLITE_BUSY), for callers that try again later instead.
void SetSqliteWait(sqlite3* db, SqliteWait* wait);

/// The connection's last error, with the operating system's reason where there is one.
SqliteResult SqliteError(sqlite3* db, int code);
/// Opens a connection with sqlite3_open_v2 `flags`; `db` is set even on failure (for its message).
SqliteResult OpenSqlite(const std::string& path, int flags, SqliteDb& db);
/// Prepares one statement for repeated use.
SqliteResult PrepareSqlite(sqlite3* db, const char* sql, SqliteStatement& statement);
/// Runs `sql` and collects the first column of each row as text.
SqliteResult QuerySqlite(sqlite3* db, const char* sql, std::vector<std::string>& firstColumn);
/// Runs a prepared statement that returns no rows, and resets it for the next use.
SqliteResult StepOnce(sqlite3* db, sqlite3_stmt* statement);

}  // namespace engine
