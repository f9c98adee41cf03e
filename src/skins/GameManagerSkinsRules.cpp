// Skin ownership: the lists packs are drawn from, selection and acquisition.

#include <algorithm>

#include "game/GameManager.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Scene.h"
#include "skins/DesignEvent.h"
#include "skins/SkinSelectButtonController.h"

namespace magbeads {

namespace {
// The skin ids from 1 upward, in order, whose initialised button is in one of `states`.
template <class... States>
std::vector<int> SkinIdsInState(const GameManager& gm, States... states) {
    std::vector<int> ids;
    // A button's index is also its skin id and its pack's index, so only indexes present in both
    // lists count. With 12 buttons and 10 packs, ids 1 to 9 are looked at; id 0, the standard
    // look, is left out.
    const int count = static_cast<int>(std::min(gm.skinSelectButtons.size(), gm.skinPacks.size()));
    for (int id = 1; id < count; ++id) {
        const SkinSelectButtonController* button = gm.skinSelectButtons[id].Get();
        // The fold is true when the button's state equals at least one of the given states.
        if (button != nullptr && ((button->buttonState == states) || ...))
            ids.push_back(id);
    }
    return ids;
}

int PickFrom(const std::vector<int>& ids, engine::Random& random) {
    // 0 can stand for "nothing to pick" because the id lists start at 1.
    if (ids.empty())
        return 0;
    return ids[random.Range(0, static_cast<int>(ids.size()))];
}
}  // namespace

// Id 0 passes as well: with 10 packs, 0 to 9 are accepted. `operation` only names the caller in
// the warning.
bool GameManager::IsSkinId(int SkinID, const char* operation) const {
    if (SkinID >= 0 && SkinID < static_cast<int>(skinPacks.size()))
        return true;
    engine::Warn() << operation << ": skin id " << SkinID << " is not one of the "
                   << skinPacks.size() << " skin packs; ignored";
    return false;
}

std::vector<int> GameManager::GetListOfUnacquiredSkinIDs() const {
    return SkinIdsInState(*this, ButtonState::Unaquired);
}

std::vector<int> GameManager::GetListOfRandomlySelectableSkinIDs() const {
    // Owned packs count here too, unlike in GetListOfUnacquiredSkinIDs; a pack in another state,
    // such as ComingSoon, is in neither list.
    return SkinIdsInState(*this, ButtonState::Unaquired, ButtonState::Aquired);
}

int GameManager::GetRandomUnacquiredSkinID() {
    return PickFrom(GetListOfUnacquiredSkinIDs(), GetScene().random);
}

int GameManager::GetAnyRandomNonDefaultSkinID() {
    return PickFrom(GetListOfRandomlySelectableSkinIDs(), GetScene().random);
}

void GameManager::OnSkinSelected(int SkinID) {
    if (!IsSkinId(SkinID, "OnSkinSelected"))
        return;
    // Id 0 switches back to the standard mode, and no previously-selected mark is saved for it.
    // Mode and id are written together in both branches so that the save never pairs standard mode
    // with a pack's id.
    if (SkinID != 0) {
        currentSkinPackIndex = SkinID;
        skinMode = SkinMode::Skin;
        WriteSaved(SavedKeys::SkinMode, 1);
        WriteSaved(SavedKeys::CurrentSkinID, SkinID);
        WriteSaved(SavedKeys::SkinPrevSelected(SkinID), 1);
    } else {
        skinMode = SkinMode::Standard;
        currentSkinPackIndex = 0;
        WriteSaved(SavedKeys::SkinMode, 0);
        WriteSaved(SavedKeys::CurrentSkinID, 0);
    }
    // The level is not rebuilt at once: OnCloseSkinsUiPanel does it, so trying several skins costs
    // one reload.
    triggerLevelReloadOnSkinsUiClose = true;
    RefreshSkinsUI(true);
    SendDesignEvent(GetPublisher(), "SkinSelected", std::to_string(SkinID));
}

void GameManager::OnSkinAcquired(int SkinID) {
    if (!IsSkinId(SkinID, "OnSkinAcquired"))
        return;
    WriteSaved(SavedKeys::SkinAcquired(SkinID), 1);
    // Passing false updates the pack buttons and the badge but leaves the unlock and video buttons
    // and their pulses as they are.
    RefreshSkinsUI(false);
    SendDesignEvent(GetPublisher(), "NewSkinAcquired", std::to_string(SkinID));
}

}  // namespace magbeads
