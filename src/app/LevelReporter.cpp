/*
 * Turns the game manager's counters and flags into one record per level. Observe compares the load
 * count with the last one seen: a change closes an open record as not won and opens the next, and
 * a set win flag closes it as won. Start takes a snapshot, so Write can report the values the
 * level began with and the time since.
 */
#include "app/LevelReporter.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "game/GameManager.h"
#include "platform/core/Scene.h"

namespace magbeads {

void LevelReporter::Observe(const GameManager& gm, const engine::Scene& scene) {
    // seenLoads_ starts at -1, so the first call comes in here even at count 0, which opens no
    // record.
    if (gm.levelLoadCount != seenLoads_) {
        seenLoads_ = gm.levelLoadCount;
        if (current_)
            Write(*current_, false, scene);  // left without a win (a reload)
        current_.reset();
        if (gm.levelLoadCount > 0)
            Start(gm, scene);
    }
    // The reset below keeps later frames with levelComplete still set from counting the same win
    // twice.
    if (current_ && gm.levelComplete) {
        Write(*current_, true, scene);
        ++won_;
        current_.reset();
    }
}

void LevelReporter::Abandon(const engine::Scene& scene) {
    if (!current_)
        return;
    Write(*current_, false, scene);
    current_.reset();
}

double LevelReporter::LevelSimSeconds(const engine::Scene& scene) const {
    return current_ ? scene.time.time - current_->startTime : 0;
}

void LevelReporter::Start(const GameManager& gm, const engine::Scene& scene) {
    Level l;
    l.L = gm.GetUserFacingLevelNumber();
    l.currentLevelIndex = gm.currentLevelIndex;
    l.altAbTestLevelIndex = gm.altAbTestLevelIndex;
    l.gameIterationCount = gm.completeGameIterationCount;
    l.bonus = gm.playingBonusLevel;
    l.skinMode = static_cast<int>(gm.skinMode);
    l.skinId = gm.currentSkinPackIndex;
    l.beads = static_cast<int>(gm.balls.size());
    l.startTime = scene.time.time;
    l.startFrame = scene.time.frameCount;
    l.startWall = std::chrono::steady_clock::now();
    current_ = l;
}

void LevelReporter::Write(const Level& l, bool won, const engine::Scene& scene) {
    // Counted before the null check, so Finished() advances without an output too; RunLoop uses it
    // to notice level activity.
    ++finished_;
    if (out_ == nullptr)
        return;
    double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - l.startWall)
            .count();
    nlohmann::ordered_json j;
    j["L"] = l.L;
    j["currentLevelIndex"] = l.currentLevelIndex;
    j["altAbTestLevelIndex"] = l.altAbTestLevelIndex;
    j["gameIterationCount"] = l.gameIterationCount;
    j["bonus"] = l.bonus;
    j["skinMode"] = l.skinMode;
    j["skinId"] = l.skinId;
    j["beads"] = l.beads;
    j["won"] = won;
    // Rounded to milliseconds: 12.34567 s becomes 12346 / 1000 = 12.346.
    j["simSeconds"] = std::round((scene.time.time - l.startTime) * 1000) / 1000;
    j["frames"] = scene.time.frameCount - l.startFrame;
    j["wallMs"] = std::round(wallMs * 10) / 10;
    *out_ << j.dump() << '\n' << std::flush;
}

}  // namespace magbeads
