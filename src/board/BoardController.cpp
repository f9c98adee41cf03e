/*
 * Fits the board to a level and turns it. InitBoard copies the drop points to the game, sorts the
 * compartments into unused, excluded and in play by the level's colour or skin list, then paints
 * the meshes. Update needs none of that and works from the rotation fields alone.
 */
#include "board/BoardController.h"

#include "board/HomeCompartmentController.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"

namespace magbeads {

void BoardController::Describe(engine::FieldList<BoardController>& f) {
    f.Field("homeCompartments", &BoardController::homeCompartments)
        .Field("DropPoints", &BoardController::DropPoints)
        .Field("boardMeshes", &BoardController::boardMeshes)
        .Field("boardColor", &BoardController::boardColor)
        .Field("magTubeStartPosition", &BoardController::magTubeStartPosition)
        .Field("rotating", &BoardController::rotating)
        .Field("rotationSpeed", &BoardController::rotationSpeed, engine::Range{-3600, 3600})
        .Field("transparentMeshes", &BoardController::transparentMeshes);
}

void BoardController::InitBoard(GameManager& gm, engine::Color color) {
    gameManager = &gm;
    gm.ballDropPoints = DropPoints;
    boardColor = color;
    const bool skin = gm.skinMode == SkinMode::Skin;
    for (size_t i = 0; i < homeCompartments.size(); ++i) {
        HomeCompartmentController* c = homeCompartments[i].Get();
        if (c == nullptr)
            continue;
        // Colours are excluded by their slot in the level's list, skins by the id stored in that
        // slot.
        const int index = static_cast<int>(i);
        const size_t kinds = skin ? gm.skinIdsInLevel.size() : gm.ballColorsInLevel.size();
        // With 4 compartments and 3 kinds in the level, i = 3 has no entry, so its whole object is
        // switched off and the lists are not read past their end.
        if (i >= kinds) {
            c->GetObject().SetActive(false);
            continue;
        }
        const bool excluded = skin ? gm.isSkinIdExcludedFromLevel(gm.skinIdsInLevel[i])
                                   : gm.isColorIndexExcludedFromLevel(index);
        if (excluded) {
            c->DisableHomeCompartment();
            continue;
        }
        c->GetObject().SetActive(true);
        if (skin) {
            c->InitHomeCompartment(gm, gm.skinMode, BallColor::White,
                                   gm.GetSkinObjectOfSkinId(gm.skinIdsInLevel[i]), rotating);
        } else {
            c->InitHomeCompartment(gm, gm.skinMode, gm.ballColorsInLevel[i],
                                   SkinObject::NonSkinObject, rotating);
        }
        // Must follow InitHomeCompartment, which switches the label on regardless of
        // hideTextForAds.
        c->ShowCountText(!gm.hideTextForAds);
    }
    for (const auto& handle : boardMeshes) {
        if (engine::MeshRenderer* r = handle.Get())
            r->material.color = color;
    }
    if (gm.enableTransparentDividers && gm.transparentDividerMaterial) {
        for (const auto& handle : transparentMeshes) {
            if (engine::MeshRenderer* r = handle.Get())
                r->SetMaterial(gm.transparentDividerMaterial);
        }
    }
}

void BoardController::HideCountTexts() {
    for (const auto& handle : homeCompartments) {
        if (HomeCompartmentController* c = handle.Get())
            c->ShowCountText(false);
    }
}

void BoardController::Update() {
    // Scaling by the frame time keeps the speed independent of frame rate: 10 degrees per second
    // over 0.02 s turns 0.2 degrees.
    if (rotating)
        GetTransform().Rotate({0, rotationSpeed * GetScene().time.deltaTime, 0});
}

}  // namespace magbeads
