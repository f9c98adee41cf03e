#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>

#include "platform/core/Handle.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace magbeads {

class GameManager;

/// Follows the levels as they are loaded and won, and writes one JSON line per finished or
/// abandoned level: L, currentLevelIndex, altAbTestLevelIndex, gameIterationCount, bonus,
/// skinMode, skinId, beads, won, simSeconds, frames, wallMs.
class LevelReporter {
public:
    /// Writes to `out` (not owned; nullptr writes nothing).
    explicit LevelReporter(std::ostream* out) : out_(out) {}

    /// Looks at the game after a frame.
    void Observe(const GameManager& gm, const engine::Scene& scene);
    /// Reports the level in play as not won.
    void Abandon(const engine::Scene& scene);

    /// Levels won so far.
    [[nodiscard]] int Won() const { return won_; }
    /// Levels reported so far.
    [[nodiscard]] int Finished() const { return finished_; }
    /// Simulated seconds the level in play has run, 0 when none is in play.
    [[nodiscard]] double LevelSimSeconds(const engine::Scene& scene) const;
    /// A level is loaded and not yet reported.
    [[nodiscard]] bool InLevel() const { return current_.has_value(); }

private:
    struct Level {
        int L = 0, currentLevelIndex = 0, altAbTestLevelIndex = -1, gameIterationCount = 0;
        bool bonus = false;
        int skinMode = 0, skinId = 0, beads = 0;
        double startTime = 0;
        long startFrame = 0;
        std::chrono::steady_clock::time_point startWall;
    };
    void Start(const GameManager& gm, const engine::Scene& scene);
    void Write(const Level& level, bool won, const engine::Scene& scene);

    std::ostream* out_;
    std::optional<Level> current_;
    engine::Handle<engine::Object> seenLevel_;
    int seenLoads_ = -1;
    int won_ = 0;
    int finished_ = 0;
};

}  // namespace magbeads
