#pragma once

#include <string_view>
#include <vector>

#include "platform/components/Collider.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

class BallController;
class GameManager;

/// The floor under the board. Beads that fall onto it (a solid collider) or into it (a trigger)
/// start their way back to the board while a level is played. A bead whose return is refused
/// when it arrives (play not enabled yet, its creation window still open) is asked again every
/// frame: lying still on the surface it makes no second contact, and would stay there for good.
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
    /// Asks again for the returns that were refused.
    void Update() override;
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }

private:
    /// A bead that reached the surface and is not on its way back yet, with the delay its
    /// return takes.
    struct Waiting {
        engine::Handle<BallController> ball;
        float delay = 0;
    };

    void StartReturn(const engine::Collider& other, float delay);
    /// Starts `ball`'s return if the game allows it now; false when it was refused.
    bool TryReturn(BallController& ball, float delay) const;

    std::vector<Waiting> waiting_;
};

}  // namespace magbeads
