/*
 * Holds the store's writing connection: sets up the database, compiles its statements once and
 * runs them on demand. Open has Configure prepare the file under the caller's wait, then drops
 * that wait and lets Prepare compile what Begin, Put, Commit and Rollback later step through Run.
 * A write goes Begin, Put per value, Commit, with Rollback after a failure. Run keeps the message
 * and code of a failure for the caller to read afterwards.
 */
#include "platform/store/StoreFile.h"

#include <limits>

#include "platform/store/StoreFileCheck.h"

namespace engine {
namespace {

/// Pages the log may hold before a commit folds it into the file (SQLite's default is 1,000,
/// about 3.9 MiB); the store is a few pages, so folding it in often costs little.
constexpr int kCheckpointPages = 256;

SqliteResult Exec(sqlite3* db, const std::string& sql) {
    std::vector<std::string> ignored;
    return QuerySqlite(db, sql.c_str(), ignored);
}

/// Switches to WAL, full syncs and a small log, then creates the table and stamps the schema
/// version in one transaction, so a file is either blank or a complete store.
SqliteResult Configure(sqlite3* db) {
    // These run before BEGIN because SQLite does not change the journal mode or the synchronous
    // level inside a transaction.
    for (const std::string& pragma :
         {std::string("PRAGMA journal_mode=WAL"), std::string("PRAGMA synchronous=FULL"),
          "PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages)}) {
        if (SqliteResult result = Exec(db, pragma); !result.Ok()) {
            return result;
        }
    }
    std::vector<std::string> version;
    // IMMEDIATE takes the write lock now, so no other connection can change the version between
    // reading and stamping it.
    SqliteResult result = Exec(db, "BEGIN IMMEDIATE");
    if (result.Ok()) {
        result = Exec(
            db, "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    }
    if (result.Ok()) {
        result = QuerySqlite(db, "PRAGMA user_version", version);
    }
    // A new database reads 0, so only an unstamped file gets the version; an existing stamp stays
    // as it is.
    if (result.Ok() && !version.empty() && version.front() == "0") {
        result = Exec(db, "PRAGMA user_version=" + std::to_string(kStoreSchemaVersion));
    }
    if (result.Ok()) {
        result = Exec(db, "COMMIT");
    }
    // Autocommit is 0 only while a transaction is open, so a failed BEGIN skips this. The outcome
    // of ROLLBACK is dropped to keep the first error in result.
    if (!result.Ok() && sqlite3_get_autocommit(db) == 0) {
        Exec(db, "ROLLBACK");
    }
    return result;
}

std::optional<std::int32_t> Int32Value(sqlite3_stmt* statement, int column) {
    // A column declared INTEGER can still hold text or a real, which SQLite would silently convert
    // when read as an integer. The stored type is therefore tested first.
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    sqlite3_int64 value = sqlite3_column_int64(statement, column);
    // Compared in 64 bits before narrowing: 2147483647 passes, 2147483648 gives no value instead
    // of wrapping to a negative one.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::unique_ptr<StoreFile> StoreFile::Open(const std::string& path, std::string& error,
                                           SqliteWait& wait) {
    SqliteDb db;
    SqliteResult result =
        OpenSqlite(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, db);
    if (result.Ok()) {
        SetSqliteWait(db.get(), &wait);
    }
    // SQLite may open a write-protected file read-only and still report success, so this asks the
    // connection itself.
    if (result.Ok() && sqlite3_db_readonly(db.get(), "main") == 1) {
        result = {SQLITE_READONLY, "the file is read-only"};
    }
    if (result.Ok()) {
        result = Configure(db.get());
    }
    if (!result.Ok()) {
        error = result.message;
        return nullptr;
    }
    SetSqliteWait(db.get(), nullptr);
    std::unique_ptr<StoreFile> file(new StoreFile(std::move(db)));
    // Compiling the INSERT needs the store table to exist, hence Prepare comes after Configure.
    if (!file->Prepare()) {
        error = file->error_;
        return nullptr;
    }
    return file;
}

bool StoreFile::IsBusy(const std::string& path) {
    SqliteDb db;
    // Without SQLITE_OPEN_CREATE a missing file fails to open, so probing never creates one.
    if (!OpenSqlite(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, db).Ok()) {
        return false;
    }
    const int code = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5,
    // SQLITE_BUSY.
    return (code & 0xff) == SQLITE_BUSY;
}

bool StoreFile::Prepare() {
    const std::pair<SqliteStatement*, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&put_,
         "INSERT INTO store(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : statements) {
        if (SqliteResult result = PrepareSqlite(db_.get(), sql, *statement); !result.Ok()) {
            error_ = result.message;
            return false;
        }
    }
    return true;
}

bool StoreFile::ReadRows(std::vector<Row>& rows) {
    SqliteResult result = ReadRowsFrom(db_.get(), rows);
    error_ = result.message;
    return result.Ok();
}

SqliteResult StoreFile::ReadRowsFrom(sqlite3* db, std::vector<Row>& rows) {
    SqliteStatement select;
    SqliteResult result =
        PrepareSqlite(db, "SELECT key, value FROM store WHERE typeof(key) = 'text'", select);
    int code = SQLITE_OK;
    while (result.Ok() && (code = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        // Asked after the text call, so it counts the bytes of that UTF-8 text; a key containing a
        // zero byte keeps its full length.
        auto length = static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0));
        if (key != nullptr) {
            // A value that is no 32-bit integer still yields a row, with an empty optional.
            rows.push_back({std::string(key, length), Int32Value(select.get(), 1)});
        }
    }
    if (result.Ok() && code != SQLITE_DONE) {
        result = SqliteError(db, code);
    }
    return result;
}

// Success leaves error_ and errorCode_ untouched, so a commit's failure stays readable after the
// rollback that follows it.
bool StoreFile::Run(sqlite3_stmt* statement) {
    SqliteResult result = StepOnce(db_.get(), statement);
    if (!result.Ok()) {
        error_ = result.message;
        errorCode_ = result.code;
    }
    return result.Ok();
}

bool StoreFile::Begin() {
    return Run(begin_.get());
}

bool StoreFile::Put(std::string_view key, std::int32_t value) {
    // An empty view may carry no pointer, and a null pointer would bind NULL, not "".
    const char* text = key.data() != nullptr ? key.data() : "";
    // SQLITE_STATIC makes SQLite keep the pointer without copying; the key outlives its use
    // because Run steps the statement before Put returns.
    sqlite3_bind_text(put_.get(), 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(put_.get(), 2, value);
    return Run(put_.get());
}

bool StoreFile::Commit() {
    return Run(commit_.get());
}

void StoreFile::Rollback() {
    // Some failures, such as a full disk, can make SQLite roll back by itself; a second ROLLBACK
    // would then fail and replace the recorded error.
    if (sqlite3_get_autocommit(db_.get()) == 0) {
        Run(rollback_.get());
    }
}

}  // namespace engine
