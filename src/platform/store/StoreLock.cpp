#include "platform/store/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

/// The claims this process holds, by lock file; the store is single-threaded, and so is this.
std::map<std::string, std::weak_ptr<StoreLock>>& HeldHere() {
    static std::map<std::string, std::weak_ptr<StoreLock>> held;
    return held;
}

/// Whether the file open at `fd` is still the one at `name`.
bool StillNamed(int fd, const std::string& name) {
    struct stat opened {
    }, named{};
    return fstat(fd, &opened) == 0 && stat(name.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool LockedByAnother(const std::string& name) {
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Asks whether a write lock over the whole file would conflict: any lock another process
    // holds on any byte of it does; this process's own locks never do.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool held = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(fd);
    return held;
}

}  // namespace

bool InUseElsewhere(const std::string& path) {
    return LockedByAnother(path) || LockedByAnother(path + "-shm");
}

std::string StoreLockPath(const std::string& storePath) {
    // Every path to the same file (a link, a relative path) names the same lock.
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(storePath, error);
    return (error ? fs::path(storePath) : resolved).string() + ".lock";
}

StoreLock::Result StoreLock::Acquire(const std::string& storePath) {
    const std::string key = StoreLockPath(storePath);
    if (std::shared_ptr<StoreLock> held = HeldHere()[key].lock()) {
        return {Outcome::Held, held, ""};
    }
    int fd = -1;
    for (;;) {
        fd = open(key.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            return {Outcome::Failed, nullptr, key + ": " + std::strerror(errno)};
        }
        int locked = 0;
        while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            const int error = errno;
            close(fd);
            if (error == EWOULDBLOCK) {
                return {Outcome::HeldByOther, nullptr, ""};
            }
            return {Outcome::Failed, nullptr, key + ": " + std::strerror(error)};
        }
        if (StillNamed(fd, key)) {
            break;
        }
        close(fd);  // the game that held it removed it as it ended: lock the new one
    }
    std::shared_ptr<StoreLock> lock(new StoreLock(key, fd));
    HeldHere()[key] = lock;
    return {Outcome::Held, lock, ""};
}

StoreLock::~StoreLock() {
    HeldHere().erase(key_);
    unlink(key_.c_str());
    close(fd_);
}

}  // namespace engine
