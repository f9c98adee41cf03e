#include "platform/store/ReadOnlyDatabase.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;

bool Exists(const std::string& name) {
    std::error_code error;
    return fs::exists(fs::symlink_status(name, error));
}

/// A file: URI that opens `path` read-only. Without companions the file is the whole database and
/// is opened immutable; with a -shm index, that index is left as found too (SQLite then rebuilds
/// a stale index in private memory instead).
std::string ReadOnlyUri(const std::string& path, bool hasWal, bool hasShm) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) != 0 || std::strchr("/-._~", c) != nullptr) {
            uri += static_cast<char>(c);
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    if (!hasWal && !hasShm && !Exists(path + "-journal")) {
        return uri + "?mode=ro&immutable=1";
    }
    return uri + (hasShm ? "?mode=ro&readonly_shm=1" : "?mode=ro");
}

}  // namespace

SqliteResult ReadOnlyDatabase::Open(const std::string& path, std::unique_ptr<ReadOnlyDatabase>& out,
                                    SqliteWait* wait) {
    std::unique_ptr<ReadOnlyDatabase> look(
        new ReadOnlyDatabase(path, Exists(path + "-wal"), Exists(path + "-shm")));
    SqliteResult opened = OpenSqlite(ReadOnlyUri(path, look->hadWal_, look->hadShm_),
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, look->db_);
    if (!opened.Ok()) {
        return opened;
    }
    // Closing must leave the file as it is, whatever state its log is in.
    sqlite3_db_config(look->db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (wait != nullptr) {
        SetSqliteWait(look->db_.get(), wait);
    } else {
        sqlite3_busy_timeout(look->db_.get(), kBusyTimeoutMs);
    }
    out = std::move(look);
    return {};
}

ReadOnlyDatabase::ReadOnlyDatabase(std::string path, bool hadWal, bool hadShm)
    : path_(std::move(path)), hadWal_(hadWal), hadShm_(hadShm) {}

ReadOnlyDatabase::~ReadOnlyDatabase() {
    db_.reset();
    RemoveCreatedCompanions(path_, hadWal_, hadShm_);
}

void RemoveCreatedCompanions(const std::string& path, bool hadWal, bool hadShm) {
    // Only what the connection made: a -wal it created holds nothing when it is empty, and a -shm
    // it created serves no one (a writer keeps its -shm from its start to its end).
    std::error_code error;
    if (!hadWal && fs::is_regular_file(path + "-wal", error) &&
        fs::file_size(path + "-wal", error) == 0 && !error) {
        fs::remove(path + "-wal", error);
    }
    if (!hadShm) {
        fs::remove(path + "-shm", error);
    }
}

}  // namespace engine
