#pragma once

#include <string>
#include <vector>

#include "game/GameTestContext.h"
#include "platform/sdk/LocalSdks.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "skins/SkinDevAccessTouchArea.h"
#include "skins/SkinSelectButtonController.h"
#include "skins/SkinsComponents.h"
#include "ui/ButtonPulseController.h"
#include "ui/UiComponents.h"

namespace magbeads::test {

/// How a pack of the test scene is made available.
enum class PackKind { Random, ByLevel, ComingSoon };

/// A playable game scene with a skin screen built in code: one pack button per pack (pack 0 the
/// default), the purchase buttons with pulses and their images, the coin labels and the
/// heads-up badge. Pack n > 0 holds the skin objects 2n - 1 and 2n. `Begin()` wakes it;
/// `StartGame()` runs the start-up until the first level is loaded, by which time every pack button
/// has been built.
class SkinsTestContext {
public:
    /// A scene whose packs 1, 2, ... are made available as `packs` says; pack 0 is the default.
    explicit SkinsTestContext(std::vector<PackKind> packs, engine::SdkConfig sdk = {})
        : ctx({1242, 2688}, std::move(sdk)), gm(*ctx.gm) {
        RegisterSkinsComponents();
        RegisterUiComponents();
        ctx.AddPlayableScene(20);
        canvas = ctx.scene.CreateObject("Canvas");
        gm.skinsUiPanel = Rect(UiObject("SkinsPanel", canvas));
        gm.skinsUiPanel->GetObject().SetActive(false);
        gm.HudAlertImage = Image("HudAlert");
        gm.HudCoinCountText = Text("HudCoins");
        gm.skinsUiCoinCountText = Text("SkinsCoins");
        gm.skinsUnlockRandomButtonCoinCountText = Text("UnlockPrice");
        gm.skinsUiWatchRVButtonCoinCountText = Text("VideoCoins");
        gm.skinsUiUnlockRandomButton = PulsingButton("Unlock", gm.skinsUiUnlockRandomButtonImages);
        gm.skinsUiWatchRVButton = PulsingButton("Video", gm.skinsUiWatchRVButtonImages);
        gm.TapToStartText = Text("TapText");
        AddPack(0, PackKind::Random);
        for (size_t n = 0; n < packs.size(); ++n)
            AddPack(static_cast<int>(n + 1), packs[n]);
    }

    void Begin() { ctx.Begin(); }
    /// Wakes the scene and runs frames until the first level has loaded.
    void StartGame() {
        Begin();
        ctx.RunUntil([&] { return gm.levelLoadCount >= 1; }, 5);
    }
    /// Runs frames for `seconds` of real time.
    void RunFor(double seconds) {
        const double end = ctx.scene.time.unscaledTime + seconds;
        ctx.RunUntil([&] { return ctx.scene.time.unscaledTime >= end - 1e-6; }, end + 1);
    }

    /// The pack button of skin id `n`.
    SkinSelectButtonController& Button(int n) { return *gm.skinSelectButtons[n]; }
    [[nodiscard]] ButtonState State(int n) { return Button(n).buttonState; }
    /// States of every pack button, by skin id.
    [[nodiscard]] std::vector<ButtonState> States() {
        std::vector<ButtonState> states;
        for (size_t n = 0; n < gm.skinSelectButtons.size(); ++n)
            states.push_back(State(static_cast<int>(n)));
        return states;
    }
    [[nodiscard]] static bool Shown(const engine::Component* element) {
        return element != nullptr && element->GetObject().ActiveSelf();
    }
    template <class T>
    [[nodiscard]] static bool Shown(const engine::Handle<T>& element) {
        return Shown(static_cast<const engine::Component*>(element.Get()));
    }
    /// The outline of pack button `n`'s face.
    engine::Outline& Border(int n) {
        return *Button(n).mainButton->GetObject().GetComponent<engine::Outline>();
    }
    ButtonPulseController& Pulse(const engine::Handle<engine::Image>& button) {
        return *button->GetObject().GetComponent<ButtonPulseController>();
    }

    /// Sets the saved coin balance.
    void SetCoins(int coins) { ctx.Save(SavedKeys::EarnedCoins, coins); }
    [[nodiscard]] int Coins() { return ctx.Saved(SavedKeys::EarnedCoins); }

    /// Design events sent so far, as "name first-field".
    [[nodiscard]] std::vector<std::string> DesignEvents() const {
        std::vector<std::string> events;
        for (const auto& e : Sdks().LogEntries()) {
            if (e["call"] == "DesignEvent")
                events.push_back(e["event"].get<std::string>() + " " +
                                 e["fields"][0].get<std::string>());
        }
        return events;
    }
    /// Number of logged calls named `call`.
    [[nodiscard]] int CountCalls(const std::string& call) const {
        int n = 0;
        for (const auto& e : Sdks().LogEntries())
            n += e["call"] == call ? 1 : 0;
        return n;
    }
    [[nodiscard]] const engine::LocalSdks& Sdks() const {
        return *ctx.scene.GetService<engine::LocalSdks>();
    }

    GameTestContext ctx;
    GameManager& gm;
    engine::Object* canvas = nullptr;

private:
    engine::Object* UiObject(const std::string& name, engine::Object* parent) {
        engine::Object* o = ctx.scene.CreateObject(name, parent);
        o->AddComponent<engine::RectTransform>();
        return o;
    }
    static engine::RectTransform* Rect(engine::Object* o) {
        return o->GetComponent<engine::RectTransform>();
    }
    engine::Image* Image(const std::string& name, engine::Object* parent = nullptr) {
        return UiObject(name, parent ? parent : canvas)->AddComponent<engine::Image>();
    }
    engine::Text* Text(const std::string& name, engine::Object* parent = nullptr) {
        return UiObject(name, parent ? parent : canvas)->AddComponent<engine::Text>();
    }
    engine::Image* PulsingButton(const std::string& name,
                                 std::vector<engine::Handle<engine::Image>>& images) {
        engine::Image* face = Image(name, &gm.skinsUiPanel->GetObject());
        face->GetObject().AddComponent<ButtonPulseController>();
        images.emplace_back(face);
        images.emplace_back(Image(name + "Icon", &face->GetObject()));
        return face;
    }

    void AddPack(int n, PackKind kind) {
        SkinPack pack;
        pack.name = "Pack" + std::to_string(n);
        pack.ComingSoon = kind == PackKind::ComingSoon;
        pack.availableForRandomSelection = kind == PackKind::Random;
        pack.availableAfterLevel = 12;
        pack.availableAfterLevelRangeStart = 10;
        pack.availableAfterLevelRangeEnd = 20;
        for (int k = 1; n > 0 && k <= 2; ++k) {
            const auto object = static_cast<SkinObject>(2 * n - 2 + k);
            pack.skinsInPack.push_back(object);
            SkinObjectData data;
            data.skinObject = object;
            data.skinObjectPrefab =
                ctx.AddBeadTemplate("Skin" + std::to_string(2 * n - 2 + k), true, object);
            gm.skinObjects.push_back(data);
        }
        gm.skinPacks.push_back(pack);

        engine::Object* panel = &gm.skinsUiPanel->GetObject();
        engine::Image* face = Image("Pack" + std::to_string(n), panel);
        face->GetObject().AddComponent<engine::Outline>();
        face->GetObject().AddComponent<engine::Button>()->onClick.push_back({});
        auto* button = face->GetObject().AddComponent<SkinSelectButtonController>();
        engine::Object* o = &face->GetObject();
        button->mainButton = face;
        button->questionMarkText = Text("Question", o);
        button->requiredLevelText = Text("Required", o);
        button->comingSoonText = Text("ComingSoon", o);
        button->AlertImage = Image("Alert", o);
        button->skinIcon = Image("Icon", o);
        face->GetObject().GetComponent<engine::Button>()->onClick[0] = {button, "OnButtonPressed",
                                                                        0};
        gm.skinSelectButtons.emplace_back(button);
    }
};

}  // namespace magbeads::test
