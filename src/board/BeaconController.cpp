/*
 * Moves a beacon and writes one colour to its material's main and emission colours; the colour and
 * position are stored even when the mesh handle gives null.
 */
#include "board/BeaconController.h"

#include "platform/core/Object.h"

namespace magbeads {

void BeaconController::Describe(engine::FieldList<BeaconController>& f) {
    f.Field("mesh", &BeaconController::mesh);
}

void BeaconController::SetBeaconAtPosition(engine::Color beaconColor, engine::Vec3 position) {
    color = beaconColor;
    GetTransform().SetPosition(position);
    if (engine::MeshRenderer* r = mesh.Get()) {
        r->material.color = beaconColor;
        r->material.emissionColor = beaconColor;
    }
}

}  // namespace magbeads
