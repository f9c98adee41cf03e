/*
 * Wraps the SQLite C calls so that failures come back as a SqliteResult and handles land in owning
 * pointers. A caller opens a connection, may set how it waits for locks, then prepares and steps
 * statements on it; the functions that fail on a connection take their message from it through
 * SqliteError.
 */
#include "platform/store/Sqlite.h"

#include <cstring>
#include <thread>

namespace engine {

SqliteResult SqliteError(sqlite3* db, int code) {
    // Without a connection there is only the code's general text to give.
    SqliteResult result{code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
    int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) {
        result.message += std::string(": ") + std::strerror(systemError);
    }
    return result;
}

namespace {

constexpr auto kBusyPoll = std::chrono::milliseconds(10);

int WaitWhileBusy(void* context, int /*attempts*/) {
    auto* wait = static_cast<SqliteWait*>(context);
    // Returning 0 makes SQLite give up and report the file as busy; 1 makes it try the lock again.
    if (wait->until && std::chrono::steady_clock::now() >= *wait->until) {
        return 0;
    }
    if (!wait->waited) {
        wait->waited = true;
        if (wait->onWait) {
            wait->onWait();
        }
    }
    std::this_thread::sleep_for(kBusyPoll);
    return 1;
}

}  // namespace

void SetSqliteWait(sqlite3* db, SqliteWait* wait) {
    sqlite3_busy_handler(db, wait != nullptr ? WaitWhileBusy : nullptr, wait);
}

SqliteResult OpenSqlite(const std::string& path, int flags, SqliteDb& db) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // SQLite usually hands back a connection even when opening fails, and it must be closed too.
    db.reset(raw);
    if (code != SQLITE_OK) {
        return SqliteError(raw, code);
    }
    sqlite3_extended_result_codes(raw, 1);
    return {};
}

SqliteResult PrepareSqlite(sqlite3* db, const char* sql, SqliteStatement& statement) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return code == SQLITE_OK ? SqliteResult{} : SqliteError(db, code);
}

SqliteResult QuerySqlite(sqlite3* db, const char* sql, std::vector<std::string>& firstColumn) {
    SqliteStatement statement;
    if (SqliteResult prepared = PrepareSqlite(db, sql, statement); !prepared.Ok()) {
        return prepared;
    }
    int code = SQLITE_OK;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        // A NULL column becomes an empty string, so each row still adds one element.
        firstColumn.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    return code == SQLITE_DONE ? SqliteResult{} : SqliteError(db, code);
}

SqliteResult StepOnce(sqlite3* db, sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    // The message is read before the reset, while the step is the connection's latest call. A
    // returned row counts as failure, since only SQLITE_DONE passes.
    SqliteResult result = code == SQLITE_DONE ? SqliteResult{} : SqliteError(db, code);
    sqlite3_reset(statement);
    return result;
}

}  // namespace engine
