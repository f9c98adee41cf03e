/*
 * Derives one pack button's look from saved values and the player's level, and passes taps to the
 * game manager. InitButton stores the manager, index and pack, and RefreshButton does nothing
 * until it has. A refresh reads the store into flags, lets SkinPackState choose the state, then
 * SetButtonState redraws the whole button from it. Taps and the random unlock's highlight rely on
 * the flags left by that last refresh, so a change in the store shows only after another one.
 */
#include "skins/SkinSelectButtonController.h"

#include "game/GameManager.h"
#include "platform/ui/RectTransform.h"
#include "skins/DesignEvent.h"
#include "skins/SkinPackRules.h"

namespace magbeads {

void SkinSelectButtonController::Describe(engine::FieldList<SkinSelectButtonController>& f) {
    using S = SkinSelectButtonController;
    f.Field("mainButton", &S::mainButton)
        .Field("questionMarkText", &S::questionMarkText)
        .Field("requiredLevelText", &S::requiredLevelText)
        .Field("comingSoonText", &S::comingSoonText)
        .Field("AlertImage", &S::AlertImage)
        .Field("skinIcon", &S::skinIcon)
        .Field("ButtonBackgroundUnacquiredColor", &S::ButtonBackgroundUnacquiredColor)
        .Field("ButtonBackgroundAcquiredColor", &S::ButtonBackgroundAcquiredColor)
        .Field("ButtonBorderUnselectedColor", &S::ButtonBorderUnselectedColor)
        .Field("ButtonBorderSelectedColor", &S::ButtonBorderSelectedColor)
        .Method("OnButtonPressed", &S::OnButtonPressed);
}

// Scans the manager's whole list rather than stopping at the first match, so that duplicates are
// counted too. With 12 packs, a button listed once at index 12 fails the second test, since the
// valid indices are 0 to 11.
void SkinSelectButtonController::Check(const SkinSelectButtonController& button,
                                       engine::CheckContext& ctx) {
    const GameManager* gm = GameManager::Of(ctx.GetScene());
    if (gm == nullptr)
        return;
    std::vector<size_t> listedAt;
    for (size_t n = 0; n < gm->skinSelectButtons.size(); ++n) {
        if (gm->skinSelectButtons[n].Get() == &button)
            listedAt.push_back(n);
    }
    if (listedAt.size() != 1) {
        ctx.Error("", "is listed " + std::to_string(listedAt.size()) +
                          " times in GameManager.skinSelectButtons; a pack button is listed once");
    } else if (listedAt[0] >= gm->skinPacks.size()) {
        ctx.Error("", "is skin button " + std::to_string(listedAt[0]) + " but there are only " +
                          std::to_string(gm->skinPacks.size()) + " skin packs");
    }
}

// The three fields are set before the refresh because it reads all of them: the manager for the
// store, the index for the saved keys and the pack for the state.
void SkinSelectButtonController::InitButton(GameManager& owner, int index, const SkinPack& pack) {
    gameManager = &owner;
    skinIndex = index;
    skinPack = pack;
    RefreshButton();
}

void SkinSelectButtonController::RefreshButton() {
    GameManager* gm = gameManager.Get();
    if (gm == nullptr)
        return;
    showingAlert = false;
    // Selection is a single saved id compared with this index, so at most one index can match it,
    // while ownership has a key per pack and counts only when it is exactly 1.
    isSkinSelected = gm->ReadSaved(SavedKeys::CurrentSkinID) == skinIndex;
    isSkinAcquired = gm->ReadSaved(SavedKeys::SkinAcquired(skinIndex)) == 1;
    const int level = gm->GetUserFacingLevelNumber();
    const PackState pack =
        SkinPackState(skinIndex, skinPack, isSkinSelected, isSkinAcquired, level);
    // Writing the ownership here makes the next refresh read the pack as acquired, and it also
    // sets isSkinAcquired, so a tap works straight away. The state passed on below was worked out
    // before this write and already takes the level into account.
    if (pack.earnedByLevel) {
        SendDesignEvent(gm->GetPublisher(), "SkinEarnedByLevel",
                        std::to_string(skinPack.availableAfterLevel));
        AquireThisSkin();
    }
    SetButtonState(pack.state);
}

// Hides every optional part and the border first, so each case below only switches on what it
// needs and nothing is left over from the previous state. It does not clear showingAlert;
// RefreshButton does that before calling here.
void SkinSelectButtonController::SetButtonState(ButtonState state) {
    buttonState = state;
    GameManager::SetShown(skinIcon, false);
    GameManager::SetShown(questionMarkText, false);
    GameManager::SetShown(requiredLevelText, false);
    GameManager::SetShown(comingSoonText, false);
    GameManager::SetShown(AlertImage, false);
    SetBorder(false);
    isAvailableForRandomSelection = state == ButtonState::Unaquired;
    isComingSoon = state == ButtonState::ComingSoon;

    switch (state) {
        case ButtonState::Unaquirable:
            GameManager::SetShown(questionMarkText, true);
            if (engine::Text* mark = questionMarkText.Get()) {
                if (auto* rect = mark->GetObject().GetComponent<engine::RectTransform>())
                    rect->anchoredPosition.y = QuestionMarkRaisedY;
            }
            GameManager::SetShown(requiredLevelText, true);
            // The label needs the current level from the manager, so without a manager the text
            // keeps its earlier content.
            if (GameManager* gm = gameManager.Get())
                GameManager::SetText(requiredLevelText,
                                     RequiredLevelLabel(skinPack, gm->GetUserFacingLevelNumber()));
            SetFaceColor(ButtonBackgroundUnacquiredColor);
            break;
        case ButtonState::Unaquired:
            GameManager::SetShown(questionMarkText, true);
            SetFaceColor(ButtonBackgroundUnacquiredColor);
            break;
        case ButtonState::Aquired:
            ShowPackIcon();
            SetFaceColor(ButtonBackgroundAcquiredColor);
            SetBorder(true, ButtonBorderUnselectedColor, UnselectedBorderWidth);
            // The alert marks an owned pack whose previously-selected key is still 0. Pack 0 is
            // excluded because it is owned from the start and so is never news. For example, pack
            // 3 just earned by level shows the alert until its key is written as 1.
            if (GameManager* gm = gameManager.Get();
                gm != nullptr && skinIndex != 0 &&
                gm->ReadSaved(SavedKeys::SkinPrevSelected(skinIndex)) == 0) {
                showingAlert = true;
                GameManager::SetShown(AlertImage, true);
            }
            break;
        case ButtonState::Selected:
            ShowPackIcon();
            SetFaceColor(ButtonBackgroundAcquiredColor);
            SetBorder(true, ButtonBorderSelectedColor, SelectedBorderWidth);
            break;
        case ButtonState::ComingSoon:
            GameManager::SetShown(comingSoonText, true);
            SetFaceColor(ButtonBackgroundUnacquiredColor);
            break;
    }
}

void SkinSelectButtonController::OnButtonPressed() {
    GameManager* gm = gameManager.Get();
    if (gm == nullptr)
        return;
    // Pack 0 passes without a stored ownership mark. For the others the flag from the last refresh
    // decides, not a new read of the store.
    if (skinIndex != 0 && !isSkinAcquired)
        return;
    if (gm->skinUiInputDisabled)
        return;
    gm->OnSkinSelected(skinIndex);
}

// Limited to the Unaquired state, which has no border of its own, so clearing the highlight brings
// back the state's normal look. On an owned pack the same clearing would wipe its regular border.
void SkinSelectButtonController::SetRandomSelected() {
    if (isAvailableForRandomSelection)
        SetBorder(true, ButtonBorderSelectedColor, SelectedBorderWidth);
}

void SkinSelectButtonController::ClearRandomSelected() {
    if (isAvailableForRandomSelection)
        SetBorder(false);
}

void SkinSelectButtonController::AquireThisSkin() {
    isSkinAcquired = true;
    if (GameManager* gm = gameManager.Get())
        gm->WriteSaved(SavedKeys::SkinAcquired(skinIndex), 1);
}

// All three values are written before the manager is told, so whatever it reads from the store
// during the selection is already up to date. The flags of this button are not touched here and
// change with its next refresh.
void SkinSelectButtonController::AquireAndSelectThisSkin() {
    GameManager* gm = gameManager.Get();
    if (gm == nullptr)
        return;
    gm->WriteSaved(SavedKeys::SkinAcquired(skinIndex), 1);
    gm->WriteSaved(SavedKeys::CurrentSkinID, skinIndex);
    gm->WriteSaved(SavedKeys::SkinPrevSelected(skinIndex), 1);
    gm->OnSkinSelected(skinIndex);
}

// The outline is looked up on the face's object on each call, and a face without one is left as it
// is. Switching off keeps the old colour and width, which are set again whenever the border is
// switched on.
void SkinSelectButtonController::SetBorder(bool on, engine::Color color, float width) {
    engine::Image* face = mainButton.Get();
    engine::Outline* outline = face ? face->GetObject().GetComponent<engine::Outline>() : nullptr;
    if (outline == nullptr)
        return;
    outline->SetEnabled(on);
    if (on) {
        outline->effectColor = color;
        outline->effectDistance = {width, width};
    }
}

void SkinSelectButtonController::SetFaceColor(engine::Color color) {
    if (engine::Image* face = mainButton.Get())
        face->color = color;
}

void SkinSelectButtonController::ShowPackIcon() {
    GameManager::SetShown(skinIcon, true);
    if (engine::Image* icon = skinIcon.Get())
        icon->sprite = skinPack.packIcon;
}

}  // namespace magbeads
