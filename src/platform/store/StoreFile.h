#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Sqlite.h"

namespace engine {

/// The store's SQLite file, open for writing: WAL mode, synchronous=FULL, a busy timeout and
/// prepared statements for the write path. Only for paths that StoreFileCheck found missing or
/// usable.
class StoreFile {
public:
    /// One row as found in the file.
    struct Row {
        std::string key;
        /// The value, or nothing when the row does not hold a 32-bit integer.
        std::optional<std::int32_t> value;
    };

    /// Opens or creates the store at `path` and gives it the store table and schema version;
    /// nullptr with `error` set when the file cannot be opened for writing.
    static std::unique_ptr<StoreFile> Open(const std::string& path, std::string& error);

    /// Reads every row with a text key; false with Error() set on failure.
    bool ReadRows(std::vector<Row>& rows);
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

private:
    explicit StoreFile(SqliteDb db) : db_(std::move(db)) {}
    bool Prepare();
    bool Run(sqlite3_stmt* statement);

    // Declared first so that it closes after the statements are finalized.
    SqliteDb db_;
    SqliteStatement begin_, put_, commit_, rollback_;
    std::string error_;
};

}  // namespace engine
