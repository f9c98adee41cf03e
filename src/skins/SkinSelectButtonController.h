#pragma once

#include <string_view>

#include "data/ButtonState.h"
#include "data/SkinPack.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/reflect/CheckContext.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace magbeads {

class GameManager;

/// One pack's button on the skin screen: works out the pack's state from the store, shows it
/// (question mark, level label, coming-soon text, icon, border, new-pack alert) and turns a tap
/// into a selection. Built once by `GameManager::InitSkinsUI`, refreshed by `RefreshSkinsUI`.
class SkinSelectButtonController : public engine::DescribedComponent<SkinSelectButtonController> {
public:
    static constexpr std::string_view kClassName = "SkinSelectButtonController";
    static void Describe(engine::FieldList<SkinSelectButtonController>& f);
    /// Refuses a button that the scene's GameManager does not list exactly once, or lists at an
    /// index without a skin pack: such a button would never show a pack.
    static void Check(const SkinSelectButtonController& button, engine::CheckContext& ctx);

    /// The pack's state as last refreshed.
    ButtonState buttonState = ButtonState::Unaquirable;
    /// Skin id of the pack, the button's index in `GameManager::skinSelectButtons`.
    int skinIndex = 0;
    /// The button's face; its `Outline` is the border.
    engine::Handle<engine::Image> mainButton;
    /// Question mark on packs not owned.
    engine::Handle<engine::Text> questionMarkText;
    /// Level progress label of a pack earned by level.
    engine::Handle<engine::Text> requiredLevelText;
    /// Text on announced packs.
    engine::Handle<engine::Text> comingSoonText;
    /// New-pack alert on an owned pack never selected.
    engine::Handle<engine::Image> AlertImage;
    /// Shows the pack's icon once owned.
    engine::Handle<engine::Image> skinIcon;
    /// `AlertImage` is shown.
    bool showingAlert = false;
    /// The pack is the selected one.
    bool isSkinSelected = false;
    /// The store marks the pack as owned.
    bool isSkinAcquired = false;
    /// A candidate of the random unlock: true exactly in state `Unaquired`.
    bool isAvailableForRandomSelection = false;
    /// True exactly in state `ComingSoon`.
    bool isComingSoon = false;
    /// Face colour of packs not owned.
    engine::Color ButtonBackgroundUnacquiredColor{0.9058824f, 0.9058824f, 0.9058824f, 1};
    /// Face colour of owned packs.
    engine::Color ButtonBackgroundAcquiredColor{1, 1, 1, 1};
    /// Border of owned packs that are not selected.
    engine::Color ButtonBorderUnselectedColor{0.7490196f, 0.7490196f, 0.7490196f, 1};
    /// Border of the selected pack and of the pack the random unlock highlights.
    engine::Color ButtonBorderSelectedColor{0.227451f, 0.6980392f, 0.9058824f, 1};

    /// Takes the owner, the skin id and the pack, then refreshes.
    void InitButton(GameManager& owner, int index, const SkinPack& pack);
    /// Recomputes the flags and the state from the store and shows them; nothing before
    /// `InitButton`.
    void RefreshButton();
    /// The button's tap: selects the pack when it is owned (the default pack always is).
    void OnButtonPressed();
    /// Outlines the button as the random unlock's current pick (only a candidate).
    void SetRandomSelected();
    /// Removes that outline (only a candidate).
    void ClearRandomSelected();
    /// Marks the pack owned in the store; refreshes nothing and reports nothing.
    void AquireThisSkin();
    /// Marks the pack owned, selected and seen in the store, then selects it.
    void AquireAndSelectThisSkin();

    /// The pack the button shows, as given to `InitButton`.
    [[nodiscard]] const SkinPack& Pack() const { return skinPack; }

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }

private:
    void SetButtonState(ButtonState state);
    /// Switches the face's border on with `color` at `width`, or off.
    void SetBorder(bool on, engine::Color color = {}, float width = 0);
    void SetFaceColor(engine::Color color);
    void ShowPackIcon();

    engine::Handle<GameManager> gameManager;
    SkinPack skinPack;
    float QuestionMarkRaisedY = 46;
    float SelectedBorderWidth = 10;
    float UnselectedBorderWidth = 5;
};

}  // namespace magbeads
