#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "board/BallController.h"
#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "board/MagTubeController.h"
#include "data/LevelController.h"
#include "game/GameManager.h"
#include "platform/components/Rigidbody.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/Store.h"

namespace magbeads {

// Test failures name enumeration values.
inline void PrintTo(BallColor c, std::ostream* os) {
    *os << EnumName(c);
}
inline void PrintTo(SkinObject k, std::ostream* os) {
    *os << EnumName(k);
}

}  // namespace magbeads

namespace magbeads::test {

/// A running engine with a scene holding one GameManager, built in code. Configure the manager
/// and add boards, tubes, levels and bead templates, then `Begin()` wakes the scene (the
/// manager subscribes to the SDKs) and `Frames` / `RunFor` drive the frame loop.
class GameTestContext {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit GameTestContext(engine::Vec2 screen = {1242, 2688}, engine::SdkConfig sdk = {})
        : runtime(Settings(screen, std::move(sdk))), scene(runtime.GetScene()) {
        RegisterGameComponents();
        scene.BeginLoad();
        managerObject = scene.CreateObject("GameManager");
        gm = managerObject->AddComponent<GameManager>();
        gm->ballColorSchemes.resize(kBallColorCount);
        for (int i = 0; i < kBallColorCount; ++i)
            gm->ballColorSchemes[i].ballColor = static_cast<BallColor>(i);
        for (int i = 0; i < kBallShapeCount; ++i)
            gm->ballPrefabs.emplace_back(AddBeadTemplate("Bead" + std::to_string(i)));
    }

    /// Ends loading: every object wakes, the manager subscribes and starts the publisher.
    void Begin() { scene.EndLoad(); }

    /// Runs `n` frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame(kFrame);
    }
    /// Runs frames until `done` holds or `maxSeconds` have passed; returns the unscaled scene
    /// time at which it held, or -1.
    double RunUntil(const std::function<bool()>& done, double maxSeconds) {
        while (scene.time.unscaledTime <= maxSeconds) {
            runtime.Frame(kFrame);
            if (done())
                return scene.time.unscaledTime;
        }
        return -1;
    }

    engine::Store& Store() { return runtime.GetStore(); }
    [[nodiscard]] int Saved(const SavedKey& key) { return ReadSaved(Store(), key); }
    void Save(const SavedKey& key, int value) { WriteSaved(Store(), key, value); }

    /// A bead template with a BallController and a rigid body.
    engine::Object* AddBeadTemplate(const std::string& name, bool skinObject = false,
                                    SkinObject kind = SkinObject::NonSkinObject) {
        engine::Object* t = scene.CreateTemplate(name);
        auto* ball = t->AddComponent<BallController>();
        ball->isSkinObject = skinObject;
        ball->skinObject = kind;
        t->AddComponent<engine::Rigidbody>();
        return t;
    }

    /// A board whose compartment i sits at x = 10 i with one drop point at its own place;
    /// the first `enabled` compartments are in play.
    BoardController* AddBoard(int compartments, int enabled) {
        engine::Object* b = scene.CreateObject("Board" + std::to_string(gm->boards.size()));
        auto* board = b->AddComponent<BoardController>();
        for (int i = 0; i < compartments; ++i) {
            engine::Object* c = scene.CreateObject("Home" + std::to_string(i), b);
            c->GetTransform().SetLocalPosition({10.0f * static_cast<float>(i), 0, 0});
            auto* home = c->AddComponent<HomeCompartmentController>();
            home->homeEnabled = i < enabled;
            home->dropPoints.emplace_back(c);
            board->homeCompartments.emplace_back(home);
        }
        engine::Object* start = scene.CreateObject("TubeStart", b);
        start->GetTransform().SetLocalPosition({1, 0, -3});
        board->magTubeStartPosition = start;
        gm->boards.emplace_back(board);
        return board;
    }

    MagTubeController* AddTube() {
        engine::Object* t = scene.CreateObject("Tube" + std::to_string(gm->magTubes.size()));
        t->GetTransform().SetPosition({0, 5, 0});
        auto* tube = t->AddComponent<MagTubeController>();
        gm->magTubes.emplace_back(tube);
        return tube;
    }

    /// A level template tagged `tag` (kept in its `AlternateBoardABTestName`).
    LevelController* AddLevelTemplate(const std::string& tag,
                                      std::vector<BallColor> colours = {BallColor::Red,
                                                                        BallColor::Blue}) {
        engine::Object* t = scene.CreateTemplate("Level" + std::to_string(levelTemplates++));
        auto* level = t->AddComponent<LevelController>();
        level->AlternateBoardABTestName = tag;
        level->colorsInLevel = std::move(colours);
        level->skinIdsInLevel = {0, 1};
        level->BallCount = 0;
        return level;
    }

    /// `count` regular levels tagged "levels/i", and as many skin levels tagged "skinLevels/i".
    void AddLevels(int count) {
        for (int i = 0; i < count; ++i) {
            gm->levels.emplace_back(AddLevelTemplate("levels/" + std::to_string(i)));
            gm->skinLevels.emplace_back(AddLevelTemplate("skinLevels/" + std::to_string(i)));
        }
    }

    /// One board of two compartments, one tube, a button layout for two colours and `count`
    /// levels: what a level load needs.
    void AddPlayableScene(int count) {
        AddBoard(2, 2);
        AddTube();
        gm->uiButtonConfigs.push_back({2, {}, {}, {}, {}});
        AddLevels(count);
    }

    /// The tag of the level in play.
    [[nodiscard]] std::string PlayedTag() const {
        const LevelController* level = gm->currentLevel.Get();
        return level ? level->AlternateBoardABTestName : std::string("(none)");
    }

    engine::Runtime runtime;
    engine::Scene& scene;
    engine::Object* managerObject = nullptr;
    GameManager* gm = nullptr;

private:
    static engine::RuntimeSettings Settings(engine::Vec2 screen, engine::SdkConfig sdk) {
        engine::RuntimeSettings s;
        s.seed = 7;
        s.screen = screen;
        s.sdk = std::move(sdk);
        return s;
    }
    int levelTemplates = 0;
};

}  // namespace magbeads::test
