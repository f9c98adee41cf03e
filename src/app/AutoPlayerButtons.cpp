/*
 * Pairs raw button pointers for callers with handles that reveal a destroyed button, checked
 * before the list is handed out.
 */
#include "app/AutoPlayerButtons.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

namespace magbeads {

std::span<engine::Button* const> AutoPlayerButtons::All() {
    bool gone = std::any_of(handles_.begin(), handles_.end(),
                            [](const auto& h) { return h.Get() == nullptr; });
    // With a walk at frame 90 and a miss at 100, the next walk waits until frame 120.
    bool stale = missed_ && scene_.time.frameCount - foundAtFrame_ >= kLookAgainFrames;
    if (!found_ || gone || stale)
        Find();
    return buttons_;
}

void AutoPlayerButtons::Find() {
    buttons_.clear();
    scene_.Root().GetComponentsInChildren(buttons_, true);
    handles_.assign(buttons_.begin(), buttons_.end());
    found_ = true;
    missed_ = false;
    foundAtFrame_ = scene_.time.frameCount;
}

}  // namespace magbeads
