#include "platform/store/StoreFileCheck.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/store/ReadOnlyDatabase.h"
#include "platform/store/Sqlite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Verdict = StoreFileCheck::Verdict;

bool Exists(const std::string& name) {
    std::error_code error;
    return fs::exists(fs::symlink_status(name, error));
}

/// A failed SQLite call: a file SQLite calls corrupt or foreign is damaged, anything else
/// (locks, permissions, I/O) says nothing about the file and only makes it unusable now.
// SQLite's reports may span lines; the log gets one line per problem.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

StoreFileCheck FromError(const SqliteResult& result) {
    switch (result.Primary()) {
        case SQLITE_NOTADB:
            return {Verdict::Damaged, "is not an SQLite database"};
        case SQLITE_CORRUPT:
            return {Verdict::Damaged, "is a damaged database (" + OneLine(result.message) + ")"};
        default:
            return {Verdict::Unusable, "cannot be read (" + OneLine(result.message) + ")"};
    }
}

struct Column {
    std::string name, type;
    bool notNull = false;
    int primaryKey = 0;
};

bool SameText(const std::string& a, const char* b) {
    return sqlite3_stricmp(a.c_str(), b) == 0;
}

/// The table must read exactly `store(key TEXT PRIMARY KEY, value INTEGER NOT NULL)`.
bool HasStoreShape(const std::vector<Column>& columns) {
    return columns.size() == 2 && SameText(columns[0].name, "key") &&
           SameText(columns[0].type, "TEXT") && columns[0].primaryKey == 1 &&
           SameText(columns[1].name, "value") && SameText(columns[1].type, "INTEGER") &&
           columns[1].notNull && columns[1].primaryKey == 0;
}

std::string Describe(const std::vector<Column>& columns) {
    std::string text;
    for (const Column& column : columns) {
        text += (text.empty() ? "" : ", ") + column.name + " " + column.type;
        text += column.primaryKey != 0 ? " PRIMARY KEY" : "";
        text += column.notNull ? " NOT NULL" : "";
    }
    return text;
}

SqliteResult ReadColumns(sqlite3* db, std::vector<Column>& columns) {
    SqliteStatement statement;
    if (SqliteResult prepared = PrepareSqlite(db, "PRAGMA table_info(store)", statement);
        !prepared.Ok()) {
        return prepared;
    }
    int code = SQLITE_OK;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        auto text = [&](int index) {
            const unsigned char* value = sqlite3_column_text(statement.get(), index);
            return std::string(value != nullptr ? reinterpret_cast<const char*>(value) : "");
        };
        columns.push_back({text(1), text(2), sqlite3_column_int(statement.get(), 3) != 0,
                           sqlite3_column_int(statement.get(), 5)});
    }
    return code == SQLITE_DONE ? SqliteResult{} : SqliteError(db, code);
}

StoreFileCheck CheckDatabase(const std::string& path, SqliteWait* wait) {
    std::unique_ptr<ReadOnlyDatabase> look;
    if (SqliteResult opened = ReadOnlyDatabase::Open(path, look, wait); !opened.Ok()) {
        return FromError(opened);
    }
    sqlite3* db = look->Get();

    std::vector<std::string> version, check, tables;
    if (SqliteResult read = QuerySqlite(db, "PRAGMA user_version", version); !read.Ok()) {
        return FromError(read);
    }
    // The full check: quick_check does not compare the key index with its table.
    if (SqliteResult read = QuerySqlite(db, "PRAGMA integrity_check", check); !read.Ok()) {
        return FromError(read);
    }
    if (check.empty() || check.front() != "ok") {
        std::string first = check.empty() ? "no result" : OneLine(check.front());
        return {Verdict::Damaged, "is a damaged database (integrity_check: " + first + ")"};
    }
    if (SqliteResult read = QuerySqlite(db, "SELECT name FROM sqlite_schema", tables); !read.Ok()) {
        return FromError(read);
    }
    int userVersion = version.empty() ? 0 : std::atoi(version.front().c_str());
    if (tables.empty() && userVersion == 0) {
        return {Verdict::Usable, ""};
    }
    std::vector<Column> columns;
    if (SqliteResult read = ReadColumns(db, columns); !read.Ok()) {
        return FromError(read);
    }
    if (columns.empty()) {
        return {Verdict::Damaged, "is a database without a store table"};
    }
    if (!HasStoreShape(columns)) {
        return {Verdict::Damaged,
                "has a store table of the wrong shape (" + Describe(columns) + ")"};
    }
    if (userVersion != kStoreSchemaVersion) {
        return {Verdict::Damaged, "has schema version " + std::to_string(userVersion) +
                                      ", expected " + std::to_string(kStoreSchemaVersion)};
    }
    return {Verdict::Usable, ""};
}

}  // namespace

StoreFileCheck StoreFileCheck::Of(const std::string& path, SqliteWait* wait) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (error && status.type() == fs::file_type::none) {
        return {Verdict::Unusable, "cannot be read (" + error.message() + ")"};
    }
    if (!fs::exists(status)) {
        // SQLite would quietly discard a log it finds without its database.
        for (const char* log : {"-wal", "-journal"}) {
            if (Exists(path + log)) {
                return {Verdict::Damaged,
                        std::string("is missing but its ") + log + " file is still there"};
            }
        }
        return {Verdict::Missing, ""};
    }
    if (fs::is_directory(status)) {
        return {Verdict::Unusable, "is a directory"};
    }
    if (!fs::is_regular_file(status)) {
        return {Verdict::Unusable, "is not a regular file"};
    }
    if (fs::file_size(path, error) == 0 && !error) {
        // An empty file holds no progress (SQLite reads it as an empty database): a first start
        // that died before its first commit leaves one. A log beside it is another matter, since
        // SQLite would discard that log.
        for (const char* log : {"-wal", "-journal"}) {
            if (Exists(path + log)) {
                return {Verdict::Damaged,
                        std::string("is an empty file but its ") + log + " file is still there"};
            }
        }
        return {Verdict::Usable, ""};
    }
    return CheckDatabase(path, wait);
}

}  // namespace engine
