#pragma once

#include <memory>
#include <string>

namespace engine {

/// The file beside a store whose lock says which game plays on it: `<store>.lock`.
[[nodiscard]] std::string StoreLockPath(const std::string& storePath);

/// Whether a process other than this one holds an SQLite lock on the database at `path` or on its
/// -shm index: a file in use, perhaps half made (a first start's empty file and -journal), which
/// is never to be taken for damage. Only for a file this process has no connection open on:
/// closing the look would drop that connection's locks.
[[nodiscard]] bool InUseElsewhere(const std::string& path);

/// One game's claim on a store file: an advisory lock (flock) on the file beside it, held for as
/// long as the claim lives and let go by the kernel when the process ends, however it ends. The
/// claim removes its lock file as it lets go (a killed game leaves it, empty); a game that locked
/// a file just removed that way finds it gone from its name and locks the new one instead.
class StoreLock {
public:
    enum class Outcome {
        Held,         ///< This process holds the store.
        HeldByOther,  ///< Another process holds it.
        Failed,       ///< The lock file cannot be opened or locked (see the error).
    };
    /// What Acquire found, and the claim when it got one.
    struct Result {
        Outcome outcome = Outcome::Failed;
        std::shared_ptr<StoreLock> lock;
        /// Why the lock could not be had, for Failed.
        std::string error;
    };

    /// Claims the store at `storePath` without waiting. Claims on the same store within one
    /// process share one lock (a scene reloaded in the same game plays on the same store).
    static Result Acquire(const std::string& storePath);

    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    /// Removes the lock file and lets go of the lock.
    ~StoreLock();

private:
    StoreLock(std::string key, int fd) : key_(std::move(key)), fd_(fd) {}

    std::string key_;
    int fd_;
};

}  // namespace engine
