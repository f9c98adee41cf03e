#include "app/RunLoop.h"

#include "app/GameApp.h"
#include "game/GameManager.h"

namespace magbeads {

RunLoop::RunLoop(GameApp& app) : app_(app), reporter_(app.Report()) {
    if (app.GetOptions().autoplayLevels > 0) {
        player_ = std::make_unique<AutoPlayer>(app.Scene(), app.GetOptions().offers,
                                               app.GetOptions().autoplaySkins,
                                               app.GetOptions().autoplayStrategy);
    }
}

void RunLoop::BeforeFrame() {
    if (player_ && app_.Manager() != nullptr)
        player_->Act(*app_.Manager());
}

bool RunLoop::AfterFrame() {
    const Options& o = app_.GetOptions();
    engine::Scene& scene = app_.Scene();
    GameManager* gm = app_.Manager();
    if (gm != nullptr)
        reporter_.Observe(*gm, scene);
    if (o.autoplayLevels > 0 && reporter_.Won() >= o.autoplayLevels) {
        exitStatus_ = 0;
        return true;
    }
    // A level not won in time is abandoned; so is a game that stays between levels (a level end
    // nobody leaves, a start-up that never reaches a level) for as long.
    if (reporter_.InLevel() || reporter_.Finished() != finishedSeen_) {
        finishedSeen_ = reporter_.Finished();
        lastLevelActivity_ = scene.time.time;
    }
    bool overdue = reporter_.InLevel()
                       ? reporter_.LevelSimSeconds(scene) > o.maxSimSeconds
                       : scene.time.time - lastLevelActivity_ > o.maxSimSeconds + 60;
    if (overdue && (o.headless || o.autoplayLevels > 0)) {
        reporter_.Abandon(scene);
        exitStatus_ = 1;
        return true;
    }
    return false;
}

}  // namespace magbeads
