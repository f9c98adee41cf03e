/*
 * Renames a file and its SQLite companions as one group. MoveAside first picks a target name that
 * is free for the whole group, then lists a rename for each name that exists, and only then
 * touches the disk, so a failure can be undone by walking the list backwards.
 */
#include "platform/store/MoveAside.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Looks at the name itself without following a link, so a symlink with a missing target still
// counts as taken.
bool Taken(const std::string& name) {
    std::error_code error;
    return fs::exists(fs::symlink_status(name, error));
}

// A leftover companion alone blocks a name: SQLite would treat it as belonging to the database
// moved there.
bool TakenWithCompanions(const std::string& name) {
    if (Taken(name)) {
        return true;
    }
    for (std::string_view suffix : kDatabaseCompanions) {
        if (Taken(name + std::string(suffix))) {
            return true;
        }
    }
    return false;
}

std::string UtcStamp(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

struct Rename {
    std::string from, to;
};

}  // namespace

std::string DamagedName(const std::string& path, std::chrono::system_clock::time_point when) {
    const std::string base = path + ".damaged-" + UtcStamp(when);
    std::string name = base;
    for (int counter = 2; TakenWithCompanions(name); ++counter) {
        name = base + "-" + std::to_string(counter);
    }
    return name;
}

MovedAside MoveAside(const std::string& path, std::chrono::system_clock::time_point when) {
    MovedAside moved;
    const std::string target = DamagedName(path, when);
    std::vector<Rename> renames;
    for (std::string_view suffix : kDatabaseCompanions) {
        if (Taken(path + std::string(suffix))) {
            renames.push_back({path + std::string(suffix), target + std::string(suffix)});
            moved.companions.emplace_back(suffix);
        }
    }
    if (Taken(path)) {
        renames.push_back({path, target});
    }
    for (std::size_t done = 0; done < renames.size(); ++done) {
        std::error_code error;
        fs::rename(renames[done].from, renames[done].to, error);
        if (error) {
            moved.error = "cannot rename " + renames[done].from + ": " + error.message();
            // `done` is the index of the failed rename, so a failure at 2 restores 1 and then 0.
            // The message is already stored, which leaves `error` free for reuse.
            while (done-- > 0) {
                fs::rename(renames[done].to, renames[done].from, error);
            }
            moved.companions.clear();
            return moved;
        }
    }
    moved.name = target;
    return moved;
}

}  // namespace engine
