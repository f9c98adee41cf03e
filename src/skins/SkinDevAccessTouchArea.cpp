/*
 * Polls the pointer each frame and turns a press on this object's own button into start and stop
 * calls on the game manager. Start must have found the manager before Update does anything, and
 * the pressed flag carries a touch from one frame to the next.
 */
#include "skins/SkinDevAccessTouchArea.h"

#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"

namespace magbeads {

void SkinDevAccessTouchArea::Describe(engine::FieldList<SkinDevAccessTouchArea>& f) {
    f.Field("uiItemNumber", &SkinDevAccessTouchArea::uiItemNumber);
}

void SkinDevAccessTouchArea::Start() {
    gameManager = GameManager::Of(GetScene());
}

void SkinDevAccessTouchArea::Update() {
    GameManager* gm = gameManager.Get();
    if (gm == nullptr)
        return;
    engine::Scene& scene = GetScene();
    const engine::Input& in = scene.input;
    if (in.GetMouseButtonDown()) {
        const engine::Button* own = GetObject().GetComponent<engine::Button>();
        // The null test matters: without it, a null hit result would equal a missing button and
        // start a touch.
        if (own != nullptr && engine::UiInput::HitTest(scene, in.MousePosition()) == own) {
            pressed = true;
            gm->OnSkinDevAccessTouchStart(uiItemNumber);
        }
    }
    // The release counts wherever the pointer is by then, because only pressed is tested.
    if (in.GetMouseButtonUp() && pressed) {
        pressed = false;
        gm->OnSkinDevAccessTouchStop(uiItemNumber);
    }
}

}  // namespace magbeads
