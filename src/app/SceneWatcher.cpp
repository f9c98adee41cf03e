/*
 * Detects edits to a scene file by comparing stamps of its time and size, and runs the game's
 * scene checks only when the stamp differs.
 */
#include "app/SceneWatcher.h"

#include <limits>
#include <ostream>
#include <utility>

#include "app/GameApp.h"

namespace magbeads {

namespace fs = std::filesystem;

SceneWatcher::SceneWatcher(std::string path, double interval)
    : path_(std::move(path)),
      interval_(interval),
      lastLook_(-std::numeric_limits<double>::infinity()),
      seen_(Look()) {}

SceneWatcher::Stamp SceneWatcher::Look() const {
    std::error_code ec;
    Stamp s;
    s.modified = fs::last_write_time(path_, ec);
    if (ec)
        return {};
    s.size = fs::file_size(path_, ec);
    if (ec)
        return {};
    s.exists = true;
    return s;
}

SceneChange SceneWatcher::Poll(double now, std::ostream& err) {
    if (now - lastLook_ < interval_)
        return SceneChange::None;
    lastLook_ = now;
    Stamp stamp = Look();
    if (stamp == seen_)
        return SceneChange::None;
    // Stored before the check, so a refused file is not reported again at every look.
    seen_ = stamp;
    auto problems = GameSceneLoader().CheckFile(path_);
    if (problems.empty())
        return SceneChange::Sound;
    err << FormatProblems(path_, problems) << std::flush;
    return SceneChange::Refused;
}

}  // namespace magbeads
