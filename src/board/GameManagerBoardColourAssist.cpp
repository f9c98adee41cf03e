// Colour assist: a symbol per hue on beads, compartments, the tube and the colour buttons, for
// players who cannot tell some of the level's colours apart.

#include "board/BallController.h"
#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "board/MagTubeController.h"
#include "game/GameManager.h"
#include "platform/ui/Image.h"

namespace magbeads {

// The field must be set before the symbols are applied, because `ShowButtonSymbol` reads it.
void GameManager::SetColourAssist(bool on) {
    WriteSaved(SavedKeys::ColourAssist, on ? 1 : 0);
    colourAssist = on;
    ApplyColourAssist();
}

// The result points into `ballColorSchemes`, so it must not be kept across a change to that
// vector. A colour without an entry gives null, which callers take as having no symbol.
const BallColorScheme* GameManager::SchemeOf(BallColor color) const {
    const auto i = static_cast<size_t>(color);
    return i < ballColorSchemes.size() ? &ballColorSchemes[i] : nullptr;
}

void GameManager::ShowButtonSymbol(engine::Image* icon, const BallColorScheme* scheme) const {
    const bool shown = colourAssist && scheme != nullptr && scheme->assistSymbol != nullptr;
    SetShown(icon, shown);
    if (shown)
        icon->sprite = scheme->assistSymbol;
}

void GameManager::ApplyColourAssist() {
    for (const auto& handle : balls) {
        if (BallController* ball = handle.Get())
            ball->ShowColourMark();
    }
    if (const BoardController* b = board.Get()) {
        for (const auto& handle : b->homeCompartments) {
            // Disabled compartments are passed over, so their marks stay as they were.
            if (HomeCompartmentController* home = handle.Get();
                home != nullptr && home->homeEnabled)
                home->ShowColourMark();
        }
    }
    if (MagTubeController* tube = magTube.Get())
        tube->ShowColourMark();
    // Button symbols belong to the standard mode only; beads, compartments and the tube have been
    // handled by now in every mode.
    if (skinMode != SkinMode::Standard || currentUiButtonConfigID < 0 ||
        currentUiButtonConfigID >= static_cast<int>(uiButtonConfigs.size()))
        return;
    const UIButtonConfig& config = uiButtonConfigs[currentUiButtonConfigID];
    // The shorter list sets the end: with 6 icons and 4 level colours, the last 2 icons are left
    // untouched.
    for (size_t j = 0; j < config.skinIcons.size() && j < finalColorsInLevel.size(); ++j)
        ShowButtonSymbol(config.skinIcons[j].Get(), SchemeOf(finalColorsInLevel[j]));
}

}  // namespace magbeads
