#pragma once

#include <string_view>

#include "platform/components/Collider.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

class GameManager;

/// The floor under the board. Beads that fall onto it (a solid collider) or into it (a trigger)
/// start their way back to the board while a level is played.
class SurfaceController : public engine::DescribedComponent<SurfaceController> {
public:
    static constexpr std::string_view kClassName = "SurfaceController";

    /// Seconds of real time before a bead that touched the solid surface is carried back.
    static constexpr float kContactReturnDelay = 1;

    /// The game; found at scene start (the object named "GameManager") unless already set.
    engine::Handle<GameManager> gameManager;

    /// Finds the game unless it is set.
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }

private:
    void StartReturn(const engine::Collider& other, float delay);
};

}  // namespace magbeads
