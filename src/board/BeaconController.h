#pragma once

#include <string_view>

#include "platform/components/MeshRenderer.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

/// A marker that lights up one of the last beads outside their homes.
class BeaconController : public engine::DescribedComponent<BeaconController> {
public:
    static constexpr std::string_view kClassName = "BeaconController";
    /// The beacon's scene data: its mesh.
    static void Describe(engine::FieldList<BeaconController>& f);

    /// The beacon's visible mesh; its material is recoloured.
    engine::Handle<engine::MeshRenderer> mesh;
    /// The colour last given to the beacon.
    engine::Color color = engine::Color::White();

    /// Moves the beacon to world `position` and lights it in `beaconColor`.
    void SetBeaconAtPosition(engine::Color beaconColor, engine::Vec3 position);

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

}  // namespace magbeads
