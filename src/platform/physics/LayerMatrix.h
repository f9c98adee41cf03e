#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// Which of the 32 physics layers meet: a symmetric 32 x 32 matrix of bits, all set at first.
class LayerMatrix {
public:
    static constexpr int kLayerCount = 32;

    LayerMatrix();
    /// Whether colliders on layers `a` and `b` meet (both ways).
    void Set(int a, int b, bool collide);
    [[nodiscard]] bool Collides(int a, int b) const;
    /// Bit i set when `layer` meets layer i.
    [[nodiscard]] std::uint32_t Row(int layer) const;
    /// True for 0 to 31.
    [[nodiscard]] static bool IsLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

private:
    std::array<std::uint32_t, kLayerCount> rows_;
};

}  // namespace engine
