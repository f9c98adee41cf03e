/*
 * Lists the files belonging to a store and tells whether an output path would land on one,
 * comparing resolved paths first and file identity second.
 */
#include "platform/store/StoreFiles.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/store/MoveAside.h"
#include "platform/store/StoreLock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Ends the walk on links that point at each other.
constexpr int kMaxLinks = 40;

/// Where a write to `path` lands: links followed as open() follows them, also when the last one
/// points at a name not yet taken.
fs::path WrittenPath(const std::string& path) {
    std::error_code error;
    fs::path at = fs::absolute(path, error);
    for (int hops = 0; hops < kMaxLinks && fs::is_symlink(fs::symlink_status(at, error)); ++hops) {
        fs::path target = fs::read_symlink(at, error);
        if (error) {
            break;
        }
        // A relative target counts from the link's own directory: /a/link to ../b/f becomes
        // /a/../b/f, tidied below.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    fs::path resolved = fs::weakly_canonical(at, error);
    return error ? at.lexically_normal() : resolved;
}

// Device and inode together identify a file, which catches hard links; a missing file matches
// nothing.
bool SameFile(const fs::path& a, const fs::path& b) {
    struct stat first {
    }, second{};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

std::vector<std::string> StoreFileNames(const std::string& storePath) {
    std::vector<std::string> names = {storePath};
    for (std::string_view suffix : kDatabaseCompanions) {
        names.push_back(storePath + std::string(suffix));
    }
    names.push_back(StoreLockPath(storePath));
    return names;
}

bool WritesStoreFile(const std::string& outputPath, const std::string& storePath) {
    const fs::path output = WrittenPath(outputPath);
    // The store path is resolved before suffixes are added, since companions sit beside the real
    // file, not beside a link to it.
    for (const std::string& name : StoreFileNames(WrittenPath(storePath).string())) {
        if (output == WrittenPath(name) || SameFile(output, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
