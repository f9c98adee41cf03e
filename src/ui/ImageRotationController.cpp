/*
 * Advances the turn by frame time, so the speed holds at any frame rate: 90 over 0.5 s gives 45
 * degrees.
 */
#include "ui/ImageRotationController.h"

#include "platform/core/Scene.h"

namespace magbeads {

void ImageRotationController::Describe(engine::FieldList<ImageRotationController>& f) {
    f.Field("rotationSpeed", &ImageRotationController::rotationSpeed);
}

void ImageRotationController::Update() {
    const float degrees = rotationSpeed * GetScene().time.deltaTime;
    GetTransform().Rotate({0, 0, degrees}, false);
}

}  // namespace magbeads
