/*
 * Lets the built-in player tap its way through the skin screen, at most one tap per call.
 * VisitSkinScreen is a state machine whose place is kept in skinVisit_; it returns true while the
 * visit is under way and false once it is over. It presses buttons through TapButtonBoundTo, which
 * finds them by the handler they call and taps where they sit on the screen.
 */
#include <algorithm>

#include "app/AutoPlayer.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiInput.h"

namespace magbeads {

bool AutoPlayer::TapButtonBoundTo(const char* method) {
    for (engine::Button* b : buttons_.All()) {
        if (!b->interactable || !b->IsActiveAndEnabled())
            continue;
        bool match = std::any_of(b->onClick.begin(), b->onClick.end(),
                                 [&](const auto& c) { return c.method == method; });
        if (!match)
            continue;
        auto* rt = b->GetObject().GetComponent<engine::RectTransform>();
        if (rt == nullptr)
            continue;
        engine::Vec2 at = rt->WorldRect().Center();
        for (const engine::Object* p = &b->GetObject(); p != nullptr; p = p->Parent()) {
            // The nearest canvas, starting from the button's own object, scales the centre to the
            // screen: at scale 2, (100, 50) becomes (200, 100).
            if (auto* canvas = p->GetComponent<engine::Canvas>()) {
                float s = canvas->ScaleFactor(engine::ScreenOf(scene_));
                at = {at.x * s, at.y * s};
                break;
            }
        }
        // A button covered at its centre by something else is passed over, and the search goes on.
        if (engine::UiInput::HitTest(scene_, at) != b)
            continue;
        Tap(at);
        return true;
    }
    buttons_.Missed();
    return false;
}

bool AutoPlayer::VisitSkinScreen(const GameManager& gm) {
    // The visit waits for play to be enabled so the screen's buttons are live.
    switch (skinVisit_) {
        case SkinVisit::NotYet: {
            bool affordable = gm.EarnedCoins >= gm.nextRandomUnlockAmount &&
                              !gm.GetListOfUnacquiredSkinIDs().empty();
            // A failed tap ends the visit as well, so the caller is not left waiting for a screen
            // that never opens.
            if (!affordable || !TapButtonBoundTo("OnOpenSkinsUiPanel")) {
                skinVisit_ = SkinVisit::Done;
                return false;
            }
            skinVisit_ = SkinVisit::Opened;
            return true;
        }
        case SkinVisit::Opened:
            if (!gm.UIOpen)
                return true;  // still opening
            if (gm.RandomSkinSelectionInProgress())
                return true;
            skinVisit_ = TapButtonBoundTo("OnSelectRandomSkinSelected") ? SkinVisit::Buying
                                                                        : SkinVisit::Closing;
            return true;
        case SkinVisit::Buying:
            if (gm.RandomSkinSelectionInProgress())
                return true;
            skinVisit_ = SkinVisit::Closing;
            return true;
        case SkinVisit::Closing:
            if (!gm.UIOpen) {
                skinVisit_ = SkinVisit::Done;
                return false;
            }
            // Tapped again on each call until UIOpen drops, so one missed tap does not strand the
            // visit.
            TapButtonBoundTo("OnCloseSkinsUiPanel");
            return true;
        case SkinVisit::Done:
            return false;
    }
    return false;
}

}  // namespace magbeads
