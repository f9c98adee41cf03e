#include "platform/store/OpenStoreFile.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <thread>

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

bool Exists(const std::string& name) {
    std::error_code error;
    return fs::exists(fs::symlink_status(name, error));
}

/// Removes what a start made before it failed, when it holds nothing: on a full disk the store
/// file is created but never written, or holds only the header of a database with no table.
/// `created` says the start found no file there.
void RemoveFailedStart(const std::string& path, bool created) {
    if ((!created && !IsEmptyFile(path)) || InUseElsewhere(path)) {
        return;
    }
    std::error_code error;
    for (std::string_view suffix : kDatabaseCompanions) {
        const std::string companion = path + std::string(suffix);
        if (suffix == "-shm" || IsEmptyFile(companion)) {
            fs::remove(companion, error);
        }
    }
    fs::remove(path, error);
}

/// Why the store cannot live in the folder of `path`; empty when it can.
std::string FolderProblem(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) {
        return "";
    }
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) {
        return "is in a folder that does not exist (" + folder.string() + ")";
    }
    if (!fs::is_directory(status)) {
        return "is in a folder that is no folder (" + folder.string() + ")";
    }
    return "";
}

constexpr auto kInUsePoll = std::chrono::milliseconds(50);

/// The check of `path`, made again for as long as what it finds amiss is a file another program
/// holds open (one being made: an empty file with its -journal).
StoreFileCheck CheckWhenFree(const std::string& path, SqliteWait& wait) {
    StoreFileCheck check = StoreFileCheck::Of(path, &wait);
    while (check.verdict == StoreFileCheck::Verdict::Damaged && InUseElsewhere(path)) {
        if (!wait.waited) {
            wait.waited = true;
            wait.onWait();
        }
        std::this_thread::sleep_for(kInUsePoll);
        check = StoreFileCheck::Of(path, &wait);
    }
    return check;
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
    if (std::string problem = FolderProblem(path); !problem.empty()) {
        return InMemory(path, problem, log);
    }
    StoreLock::Result claim = StoreLock::Acquire(path);
    if (claim.outcome == StoreLock::Outcome::HeldByOther) {
        log << "store: another magbeads is playing with " << path
            << "; progress is kept in memory and is lost when the game closes\n";
        return {};
    }
    if (claim.outcome == StoreLock::Outcome::Failed) {
        // Without the claim the file is only read; a read-only file is the likelier cause.
        const std::string reason = Exists(path) && access(path.c_str(), W_OK) != 0
                                       ? "cannot be written (the file is read-only)"
                                       : "cannot be written (its lock " + claim.error + ")";
        return Exists(path) ? ReadOnly(path, reason, log) : InMemory(path, reason, log);
    }
    SqliteWait wait;
    wait.onWait = [&] {
        log << "store: " << path << " is locked by another program; waiting for it\n";
    };
    StoreFileCheck check = CheckWhenFree(path, wait);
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
    const bool hadWal = Exists(path + "-wal"), hadShm = Exists(path + "-shm");
    opened.file = StoreFile::Open(path, openError, wait);
    if (opened.file != nullptr) {
        opened.lock = std::move(claim.lock);
        return opened;
    }
    if (!InUseElsewhere(path)) {
        RemoveCreatedCompanions(path, hadWal, hadShm);
    }
    const std::string reason = "cannot be written (" + openError + ")";
    if (check.verdict == StoreFileCheck::Verdict::Usable && !IsEmptyFile(path)) {
        return ReadOnly(path, reason, log);
    }
    RemoveFailedStart(path, check.verdict == StoreFileCheck::Verdict::Missing);
    return InMemory(path, reason, log);
}

}  // namespace engine
