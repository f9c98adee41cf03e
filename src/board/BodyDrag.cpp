/*
 * Writes a cleaned drag value to the component, then to the physics world's body if one exists.
 */
#include "board/BodyDrag.h"

#include "platform/components/PhysicsSystem.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Scene.h"

namespace magbeads {

void SetBodyDrag(engine::Rigidbody& body, float drag) {
    if (!(drag >= 0))
        drag = 0;  // negative or NaN: no drag
    body.drag = drag;
    engine::PhysicsSystem* physics = body.GetScene().GetService<engine::PhysicsSystem>();
    // A bodyId of 0 leaves the value on the component alone.
    if (physics == nullptr || body.bodyId == 0)
        return;
    physics->World().SetDrag(physics->BodyOf(body), drag);
}

}  // namespace magbeads
