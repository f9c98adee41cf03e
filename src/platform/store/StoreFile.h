#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Sqlite.h"
#include "platform/store/StoreRow.h"

namespace engine {

/// The store's SQLite file, open for writing: WAL mode, synchronous=FULL and prepared statements
/// for the write path. Opening waits for a busy file as it is told; after that a busy file fails
/// a call at once (Busy()), so that a frame never waits for a lock. Only for paths that
/// StoreFileCheck found missing or usable.
class StoreFile {
public:
    /// One row as found in the file.
    using Row = StoreRow;

    /// Opens or creates the store at `path` and gives it the store table and schema version;
    /// nullptr with `error` set when the file cannot be opened for writing. A busy file is
    /// waited for as `wait` says.
    static std::unique_ptr<StoreFile> Open(const std::string& path, std::string& error,
                                           SqliteWait& wait);

    /// Whether another connection holds the write lock of the database at `path` now (a file
    /// that is not there, or no database, is not busy). Looks without waiting.
    [[nodiscard]] static bool IsBusy(const std::string& path);

    /// Reads every row with a text key; false with Error() set on failure.
    bool ReadRows(std::vector<Row>& rows);
    /// Reads every row with a text key from the store table of any connection `db`.
    static SqliteResult ReadRowsFrom(sqlite3* db, std::vector<Row>& rows);
    /// Starts the transaction that the following Put calls join.
    bool Begin();
    /// Writes one value inside the open transaction.
    bool Put(std::string_view key, std::int32_t value);
    /// Commits the open transaction; on failure the caller rolls back.
    bool Commit();
    /// Abandons the open transaction, if one is still open.
    void Rollback();
    /// What the last failed call reported.
    [[nodiscard]] const std::string& Error() const { return error_; }
    /// Whether the last failed call failed only because another connection held the file.
    [[nodiscard]] bool Busy() const { return (errorCode_ & 0xff) == SQLITE_BUSY; }
    /// Makes the following calls wait for a busy file as `wait` says (nullptr: not at all).
    void WaitWhenBusy(SqliteWait* wait) { SetSqliteWait(db_.get(), wait); }

private:
    explicit StoreFile(SqliteDb db) : db_(std::move(db)) {}
    bool Prepare();
    bool Run(sqlite3_stmt* statement);

    // Declared first so that it closes after the statements are finalized.
    SqliteDb db_;
    SqliteStatement begin_, put_, commit_, rollback_;
    std::string error_;
    int errorCode_ = SQLITE_OK;
};

}  // namespace engine
