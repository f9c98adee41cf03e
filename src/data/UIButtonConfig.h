#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/reflect/FieldList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace magbeads {

/// One layout of the colour-button panel, serving levels with `numColorsForLevel` colours.
struct UIButtonConfig {
    static constexpr const char* kRecordName = "UIButtonConfig";
    static void Describe(engine::FieldList<UIButtonConfig>& f) {
        f.Field("numColorsForLevel", &UIButtonConfig::numColorsForLevel, engine::Range{0, 6})
            .Field("buttonConfigPanel", &UIButtonConfig::buttonConfigPanel)
            .Field("buttons", &UIButtonConfig::buttons)
            .Field("skinIcons", &UIButtonConfig::skinIcons)
            .Field("SelectedButtonImage", &UIButtonConfig::SelectedButtonImage);
    }

    /// Number of colours or skin objects this layout serves.
    int numColorsForLevel = 0;
    /// The panel; its first child is the row of buttons.
    engine::Handle<engine::RectTransform> buttonConfigPanel;
    /// One button per entry of the level's final list, in order.
    std::vector<engine::Handle<engine::Image>> buttons;
    /// One icon per button, shown only in skin mode.
    std::vector<engine::Handle<engine::Image>> skinIcons;
    /// The marker placed on the selected button.
    engine::Handle<engine::Image> SelectedButtonImage;
};

}  // namespace magbeads
