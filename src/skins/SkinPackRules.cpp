/*
 * Works out pack states, level labels and unlock prices from the arguments alone; saving and
 * showing the results is left to the callers.
 */
#include "skins/SkinPackRules.h"

#include <algorithm>
#include <limits>

namespace magbeads {

PackState SkinPackState(int skinIndex, const SkinPack& pack, bool selected, bool acquired,
                        int levelNumber) {
    // Ownership is tested first, so an owned pack stays owned even if its record says ComingSoon.
    if (skinIndex == 0 || selected || acquired)
        return {selected ? ButtonState::Selected : ButtonState::Aquired, false};
    if (pack.ComingSoon)
        return {ButtonState::ComingSoon, false};
    if (pack.availableForRandomSelection)
        return {ButtonState::Unaquired, false};
    // Reaching the level is enough: with availableAfterLevel at 10, level 10 earns the pack and
    // level 9 leaves it locked.
    if (levelNumber >= pack.availableAfterLevel)
        return {ButtonState::Aquired, true};
    return {ButtonState::Unaquirable, false};
}

std::string RequiredLevelLabel(const SkinPack& pack, int levelNumber) {
    const int shown = std::max(levelNumber, pack.availableAfterLevelRangeStart);
    return std::to_string(shown) + " / " + std::to_string(pack.availableAfterLevelRangeEnd) +
           "\nLEVELS";
}

std::int32_t RandomUnlockPrice(std::int32_t starting, std::int32_t purchaseCount,
                               std::int32_t increment) {
    // Widened before multiplying, so 100 + 2000000000 x 2 gives 4000000100 and is then held at
    // 2147483647 instead of overflowing.
    const std::int64_t price =
        static_cast<std::int64_t>(starting) + static_cast<std::int64_t>(purchaseCount) * increment;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        price, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace magbeads
