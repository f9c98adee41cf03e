/*
 * Decides what the store runs on, from best to last resort: the file itself, a fresh file after a
 * damaged one was moved aside, the rows of a file that can only be read, or memory alone. The
 * check's verdict is taken before the file is opened for writing and is used again if that opening
 * fails. The fallbacks end in InMemory or ReadOnly, which write the log line and return a null
 * file.
 */
#include "platform/store/OpenStoreFile.h"

#include <filesystem>
#include <system_error>

#include "platform/store/MoveAside.h"
#include "platform/store/ReadOnlyDatabase.h"
#include "platform/store/StoreFileCheck.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The empty result means a null file and no rows, so the store starts without any progress.
OpenedStoreFile InMemory(const std::string& path, const std::string& reason, std::ostream& log) {
    log << "store: " << path << " " << reason
        << "; progress is kept in memory and is lost when the game closes\n";
    return {};
}

/// A sound file that cannot be written: its rows, read without changing it, for the run.
OpenedStoreFile ReadOnly(const std::string& path, const std::string& reason, std::ostream& log) {
    OpenedStoreFile opened;
    std::unique_ptr<ReadOnlyDatabase> look;
    std::vector<std::string> tables;
    SqliteResult result = ReadOnlyDatabase::Open(path, look);
    if (result.Ok()) {
        // Looking up a missing table yields no row and no error, whereas selecting from it would
        // be an error. A database without the table thus ends with no rows instead of being
        // reported as unreadable.
        result =
            QuerySqlite(look->Get(), "SELECT name FROM sqlite_schema WHERE name = 'store'", tables);
    }
    if (result.Ok() && !tables.empty()) {  // a database with nothing in it yet has no rows
        result = StoreFile::ReadRowsFrom(look->Get(), opened.readOnlyRows);
    }
    if (!result.Ok()) {
        return InMemory(path, reason + " and cannot be read (" + result.message + ")", log);
    }
    log << "store: " << path << " " << reason
        << "; its progress was read, and new progress is kept in memory and is lost when the "
           "game closes\n";
    return opened;
}

// A missing file, a folder or a file whose size cannot be read does not count as empty, so doubt
// keeps a file from being removed.
bool IsEmptyFile(const std::string& name) {
    std::error_code error;
    return fs::is_regular_file(name, error) && fs::file_size(name, error) == 0 && !error;
}

/// Removes what a first start made before it failed, when it holds nothing: on a full disk the
/// store file is created but never written.
void RemoveEmptyStart(const std::string& path) {
    if (!IsEmptyFile(path)) {
        return;
    }
    std::error_code error;
    for (std::string_view suffix : kDatabaseCompanions) {
        const std::string companion = path + std::string(suffix);
        // A -shm is only an index that SQLite can rebuild, so its size does not matter; a -wal or
        // -journal may hold data and goes only when empty.
        if (suffix == "-shm" || IsEmptyFile(companion)) {
            fs::remove(companion, error);
        }
    }
    fs::remove(path, error);
}

// Gives " (with its -wal, -shm)" for two companions and an empty string for none, so it fits into
// the log sentence either way.
std::string CompanionList(const MovedAside& moved) {
    std::string list;
    for (const std::string& suffix : moved.companions) {
        list += (list.empty() ? " (with its " : ", ") + suffix;
    }
    return list.empty() ? list : list + ")";
}

}  // namespace

OpenedStoreFile OpenStoreFile(const std::string& path, std::ostream& log,
                              std::chrono::system_clock::time_point now) {
    if (path.empty()) {
        return InMemory("no file path", "was given", log);
    }
    fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    // A bare file name has an empty parent path and needs no folder.
    if (!folder.empty() && !fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
        if (error) {
            return InMemory(path, "cannot have its folder created (" + error.message() + ")", log);
        }
    }
    StoreFileCheck check = StoreFileCheck::Of(path);
    if (check.verdict == StoreFileCheck::Verdict::Unusable) {
        return InMemory(path, check.finding, log);
    }
    if (check.verdict == StoreFileCheck::Verdict::Damaged) {
        MovedAside moved = MoveAside(path, now);
        if (!moved.error.empty()) {
            return InMemory(
                path, check.finding + " and cannot be moved aside (" + moved.error + ")", log);
        }
        log << "store: " << path << " " << check.finding << "; moved it to " << moved.name
            << CompanionList(moved) << " and started a fresh store\n";
    }
    std::string openError;
    OpenedStoreFile opened;
    opened.file = StoreFile::Open(path, openError);
    if (opened.file != nullptr) {
        return opened;
    }
    const std::string reason = "cannot be written (" + openError + ")";
    // The verdict dates from before the failed opening. After a move aside it is still Damaged, so
    // the fresh file left at `path` goes to the cleanup below, as does an empty file judged
    // usable.
    if (check.verdict == StoreFileCheck::Verdict::Usable && !IsEmptyFile(path)) {
        return ReadOnly(path, reason, log);
    }
    RemoveEmptyStart(path);
    return InMemory(path, reason, log);
}

}  // namespace engine
