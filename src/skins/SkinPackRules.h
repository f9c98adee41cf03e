#pragma once

#include <cstdint>
#include <string>

#include "data/ButtonState.h"
#include "data/SkinPack.h"

namespace magbeads {

/// A pack's state as its button shows it, and whether reaching a level has just earned it.
struct PackState {
    /// The state the button shows.
    ButtonState state = ButtonState::Unaquirable;
    /// The pack is owned from now on because the player reached its level; the caller records
    /// the ownership and reports it.
    bool earnedByLevel = false;
};

/// The state of pack `skinIndex` with record `pack`: `selected` and `acquired` are what the store
/// says, `levelNumber` is the user-facing level number. The default pack (0), the selected pack
/// and owned packs are owned; then announced, won-by-chance and earned-by-level packs follow.
[[nodiscard]] PackState SkinPackState(int skinIndex, const SkinPack& pack, bool selected,
                                      bool acquired, int levelNumber);

/// The progress label of a pack earned by level: "N / E\nLEVELS", where E is the range end and N
/// the level number, but at least the range start.
[[nodiscard]] std::string RequiredLevelLabel(const SkinPack& pack, int levelNumber);

/// Price of the random unlock after `purchaseCount` bought: `starting` + count x `increment`,
/// held within the 32-bit range.
[[nodiscard]] std::int32_t RandomUnlockPrice(std::int32_t starting, std::int32_t purchaseCount,
                                             std::int32_t increment);

}  // namespace magbeads
