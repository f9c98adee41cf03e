#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace magbeads {

/// What a look at a watched scene file found.
enum class SceneChange {
    /// The file is as it was at the last look (or it is not yet time to look).
    None,
    /// The file changed and passes its checks: the game may load it.
    Sound,
    /// The file changed and fails its checks: its problems were written, and the running scene
    /// stays.
    Refused,
};

/// Watches the scene file of `--watch`: looks at its modification time and size every
/// `interval` seconds, and checks the file each time they change. A change is reported once,
/// whichever way it went; a refused file is looked at again only when it changes again.
class SceneWatcher {
public:
    /// How often the file is looked at, seconds.
    static constexpr double kDefaultInterval = 0.5;

    /// Watches `path`, taking the file as it is now as the one running.
    explicit SceneWatcher(std::string path, double interval = kDefaultInterval);

    /// Looks at the file if `interval` seconds have passed since the last look (`now` is any
    /// monotonic clock, seconds). On a refused change writes one line per problem,
    /// "FILE: /pointer: message", to `err`.
    [[nodiscard]] SceneChange Poll(double now, std::ostream& err);

    /// The watched file.
    [[nodiscard]] const std::string& Path() const { return path_; }

private:
    struct Stamp {
        bool exists = false;
        std::filesystem::file_time_type modified{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    [[nodiscard]] Stamp Look() const;

    std::string path_;
    double interval_;
    double lastLook_;
    Stamp seen_;
};

}  // namespace magbeads
