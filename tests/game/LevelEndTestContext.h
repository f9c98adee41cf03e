#pragma once

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "board/BallController.h"
#include "data/LevelController.h"
#include "game/GameManager.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/components/AudioSource.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/RewardedVideoPresenter.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "skins/SkinSelectButtonController.h"
#include "ui/ButtonPulseController.h"

namespace magbeads::test {

/// A rewarded video that plays until the test ends it.
class HeldVideo final : public engine::RewardedVideoPresenter {
public:
    void Begin(const std::string& placement) override { shown.push_back(placement); }
    std::optional<engine::RewardedVideoOutcome> Poll() override {
        auto out = ending;
        ending.reset();
        return out;
    }
    /// The video ends at the next pump with `outcome`.
    void End(engine::RewardedVideoOutcome outcome) { ending = outcome; }

    std::vector<std::string> shown;

private:
    std::optional<engine::RewardedVideoOutcome> ending;
};

/// How a level-end scene is set up.
struct LevelEndSetup {
    int levels = 30;
    int bonusLevels = 2;
    engine::Vec2 screen{1242, 2688};
    engine::SdkConfig sdk{};
    /// Store file; empty keeps the store in memory.
    std::string savePath;
    /// Skin packs after the default one that can be won by chance, each with a button.
    int winnablePacks = 0;
};

/// A running engine with one GameManager and every interface piece of the level end, built in
/// code. Levels have no board, so a load creates no beads; what the engine and the game flow
/// write to the error stream is kept in `log` instead of cluttering the test output.
class LevelEndTestContext {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit LevelEndTestContext(LevelEndSetup setup = {})
        : savedCerr(std::cerr.rdbuf(log.rdbuf())),
          runtime(Settings(setup, log)),
          scene(runtime.GetScene()) {
        RegisterGameComponents();
        scene.BeginLoad();
        gm = scene.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->ballColorSchemes.resize(kBallColorCount);
        gm->WinTexts = {"Great!", "Super!", "Amazing!"};
        gm->LevelRewardVariation = {0};
        for (int i = 0; i < setup.levels; ++i)
            gm->levels.emplace_back(AddLevel("levels/" + std::to_string(i)));
        gm->skinLevels = gm->levels;
        for (int i = 0; i < setup.bonusLevels; ++i)
            gm->bonusLevels.emplace_back(AddLevel("bonusLevels/" + std::to_string(i)));
        AddInterface();
        AddSkinPacks(setup.winnablePacks);
    }
    ~LevelEndTestContext() { std::cerr.rdbuf(savedCerr); }
    LevelEndTestContext(const LevelEndTestContext&) = delete;
    LevelEndTestContext& operator=(const LevelEndTestContext&) = delete;

    /// Wakes the scene and runs start-up until the first level is in play.
    void StartPlaying() {
        scene.EndLoad();
        RunUntil([this] { return gm->gameInProgress; }, 10);
    }

    /// The SDK calls back the level-completed notification of the level in play.
    void Complete() { gm->PublisherGameComplete(); }
    /// Every gift meter fill adds `percent`.
    void GiftIncrement(int percent) {
        gm->minGiftRevealPerLevelProgress = percent;
        gm->maxGiftRevealPerLevelProgress = percent + 1;
    }
    /// Counter ticks played so far.
    [[nodiscard]] int Ticks() {
        const auto& plays = static_cast<engine::RecordingAudioOutput&>(runtime.Audio()).Plays();
        return static_cast<int>(std::count_if(
            plays.begin(), plays.end(), [](const auto& p) { return p.clip == "counter_tick"; }));
    }
    /// Whether the element's pulse runs.
    [[nodiscard]] static bool Pulsing(const engine::Component* element) {
        const auto* pulse = element->GetObject().GetComponent<ButtonPulseController>();
        return pulse != nullptr && pulse->IsPulsing();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame(kFrame);
    }
    void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    /// Runs frames until `done` holds or `maxSeconds` more have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        double end = scene.time.unscaledTime + maxSeconds;
        while (scene.time.unscaledTime <= end) {
            runtime.Frame(kFrame);
            if (done())
                return true;
        }
        return false;
    }

    /// Replaces the SDK's videos by one the test ends.
    HeldVideo& HoldVideos() {
        auto video = std::make_unique<HeldVideo>();
        HeldVideo& held = *video;
        runtime.Sdks().SetRewardedVideoPresenter(std::move(video));
        return held;
    }

    [[nodiscard]] int Saved(const SavedKey& key) { return ReadSaved(runtime.GetStore(), key); }
    void Save(const SavedKey& key, int value) { WriteSaved(runtime.GetStore(), key, value); }

    /// Tag of the level in play, "levels/3" or "bonusLevels/0".
    [[nodiscard]] std::string PlayedTag() const {
        const LevelController* level = gm->currentLevel.Get();
        return level ? level->AlternateBoardABTestName : std::string("(none)");
    }
    /// Whether a level was loaded since `before` was the one in play (every load copies anew).
    [[nodiscard]] bool LoadedSince(const engine::Handle<LevelController>& before) const {
        return !(gm->currentLevel == before);
    }

    /// Every SDK call so far as "sdk call", with the event or callback name when it has one.
    [[nodiscard]] std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const auto& e : runtime.Sdks().LogEntries()) {
            std::string call = e["sdk"].get<std::string>() + " " + e["call"].get<std::string>();
            if (e.contains("name"))
                call += " " + e["name"].get<std::string>();
            if (e.contains("placement"))
                call += " " + e["placement"].get<std::string>();
            if (e.contains("event"))
                call += " " + e["event"].get<std::string>();
            calls.push_back(call);
        }
        return calls;
    }
    /// SDK calls from entry `from` on.
    [[nodiscard]] std::vector<std::string> CallsSince(size_t from) {
        auto all = Calls();
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }
    [[nodiscard]] size_t CallCount() { return runtime.Sdks().LogEntries().size(); }
    [[nodiscard]] const engine::SdkLog::Entry* LastCall(const std::string& call) {
        const auto& entries = runtime.Sdks().LogEntries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if ((*it)["call"] == call)
                return &*it;
        }
        return nullptr;
    }

    [[nodiscard]] static bool Shown(const engine::Component* element) {
        return element != nullptr && element->GetObject().ActiveSelf();
    }
    /// The level-end follow-ups on screen, of "bonus offer", "gift meter", "gift offer",
    /// "ten times" and "next button"; exactly one is expected.
    [[nodiscard]] std::vector<std::string> FollowUps() const {
        std::vector<std::string> shown;
        if (gm->BonusLevelOfferPanel->anchoredPosition == engine::Vec2{0, 0})
            shown.emplace_back("bonus offer");
        if (Shown(gm->Sunrays.Get()) && !Shown(gm->GetTheGiftButton.Get()))
            shown.emplace_back("gift meter");
        if (Shown(gm->GetTheGiftButton.Get()) && Shown(gm->LoseTheGiftText.Get()))
            shown.emplace_back("gift offer");
        if (Shown(gm->BonusLevel10xButton.Get()) && Shown(gm->SkipBonusLevelRewardText.Get()))
            shown.emplace_back("ten times");
        if (Shown(gm->GoToNextButton.Get()))
            shown.emplace_back("next button");
        return shown;
    }

    std::ostringstream log;

private:
    std::streambuf* savedCerr;

public:
    engine::Runtime runtime;
    engine::Scene& scene;
    GameManager* gm = nullptr;
    engine::Vec2 offerStart{0, -3000};
    engine::Vec2 offerEnd{0, 3000};

private:
    static engine::RuntimeSettings Settings(const LevelEndSetup& setup, std::ostream& log) {
        engine::RuntimeSettings s;
        s.log = &log;
        s.seed = 11;
        s.screen = setup.screen;
        s.sdk = setup.sdk;
        s.savePath = setup.savePath;
        return s;
    }

    LevelController* AddLevel(const std::string& tag) {
        engine::Object* t = scene.CreateTemplate("Level" + std::to_string(levelCount++));
        auto* level = t->AddComponent<LevelController>();
        level->AlternateBoardABTestName = tag;
        level->colorsInLevel = {BallColor::Red, BallColor::Blue};
        level->BallCount = 0;
        return level;
    }

    template <class T>
    T* Ui(const std::string& name) {
        engine::Object* o = scene.CreateObject(name);
        o->AddComponent<engine::RectTransform>();
        return o->AddComponent<T>();
    }
    engine::RectTransform* Rect(const std::string& name, engine::Vec2 at = {}) {
        auto* r = scene.CreateObject(name)->AddComponent<engine::RectTransform>();
        r->anchoredPosition = at;
        return r;
    }

    void AddSkinPacks(int winnable) {
        for (int i = 0; i <= winnable; ++i) {
            SkinPack pack;
            pack.name = "pack" + std::to_string(i);
            pack.skinsInPack = {SkinObject::Apple, SkinObject::Banana};
            pack.availableForRandomSelection = i > 0;
            auto icon = std::make_shared<engine::Sprite>();
            icon->name = pack.name + " icon";
            pack.packIcon = icon;
            gm->skinPacks.push_back(pack);
            engine::Object* button = scene.CreateObject("SkinButton" + std::to_string(i));
            gm->skinSelectButtons.emplace_back(button->AddComponent<SkinSelectButtonController>());
        }
    }

    void AddInterface() {
        GameManager& g = *gm;
        g.LevelText = Ui<engine::Text>("LevelText");
        g.HudCoinCountText = Ui<engine::Text>("HudCoins");
        g.skinsUiCoinCountText = Ui<engine::Text>("SkinsCoins");
        g.SkipButton = Ui<engine::Image>("SkipButton");
        g.GameCompletePanel = Rect("GameCompletePanel");
        g.GameCompletePanel->GetObject().AddComponent<engine::Image>()->color = {0.2f, 0.4f, 0.6f,
                                                                                 0.8f};
        g.WinText = Ui<engine::Text>("WinText");
        g.WinCoinCount = Ui<engine::Text>("WinCoinCount");
        g.GoToNextButton = Ui<engine::Image>("GoToNextButton");
        g.BonusLevel10xButton = Rect("BonusLevel10xButton", {0, 400});
        g.BonusLevel10xButton->GetObject().AddComponent<ButtonPulseController>();
        g.BonusLevel10xButtonCoinCount = Ui<engine::Text>("BonusLevel10xButtonCoinCount");
        g.SkipBonusLevelRewardText = Ui<engine::Text>("SkipBonusLevelRewardText");
        g.SkipBonusLevelRewardText->color.a = 0.9f;
        g.BonusLevelOfferPanel = Rect("BonusLevelOfferPanel");
        g.BonusLevelOfferPanelStartPosition = Rect("OfferStart", offerStart);
        g.BonusLevelOfferPanelEndPosition = Rect("OfferEnd", offerEnd);
        g.Sunrays = Ui<engine::Image>("Sunrays");
        g.GiftBackground = Ui<engine::Image>("GiftBackground");
        g.GiftFill = Ui<engine::Image>("GiftFill");
        g.GiftPercentageText = Ui<engine::Text>("GiftPercentageText");
        g.GiftSkinImageContainer = Ui<engine::Image>("GiftSkinImageContainer");
        g.GiftSkinImage = Ui<engine::Image>("GiftSkinImage");
        g.GetTheGiftButton = Ui<engine::Image>("GetTheGiftButton");
        g.GetTheGiftButton->GetObject().AddComponent<ButtonPulseController>();
        g.minGiftRevealPerLevelProgress = 10;
        g.maxGiftRevealPerLevelProgress = 11;
        g.LoseTheGiftText = Ui<engine::Text>("LoseTheGiftText");
        auto tick = std::make_shared<engine::AudioClipAsset>();
        tick->name = tick->synth = "counter_tick";
        g.audioCounterTick = scene.CreateObject("CounterTick")->AddComponent<engine::AudioSource>();
        g.audioCounterTick->clip = tick;
        for (const char* hidden : {"GoToNextButton", "BonusLevel10xButton", "GetTheGiftButton"})
            scene.FindPath(std::string("/") + hidden)->SetActive(false);
    }

    int levelCount = 0;
};

}  // namespace magbeads::test
