/*
 * Keeps one 32-bit row per layer, and throws on a layer out of range before it serves as an index
 * or shift count.
 */
#include "platform/physics/LayerMatrix.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

void CheckLayer(int layer) {
    if (!LayerMatrix::IsLayer(layer)) {
        throw std::invalid_argument("physics layer must be 0 to 31, got " + std::to_string(layer));
    }
}

}  // namespace

LayerMatrix::LayerMatrix() {
    rows_.fill(UINT32_MAX);
}

void LayerMatrix::Set(int a, int b, bool collide) {
    CheckLayer(a);
    CheckLayer(b);
    const std::uint32_t bitA = 1u << a;
    const std::uint32_t bitB = 1u << b;
    // Both rows change together to keep the matrix symmetric: Set(1, 3, false) clears bit 3 of row
    // 1 and bit 1 of row 3.
    if (collide) {
        rows_[a] |= bitB;
        rows_[b] |= bitA;
    } else {
        rows_[a] &= ~bitB;
        rows_[b] &= ~bitA;
    }
}

bool LayerMatrix::Collides(int a, int b) const {
    CheckLayer(a);
    CheckLayer(b);
    return (rows_[a] >> b) & 1u;
}

std::uint32_t LayerMatrix::Row(int layer) const {
    CheckLayer(layer);
    return rows_[layer];
}

}  // namespace engine
