#pragma once

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>

namespace engine {
class Store;
}

namespace magbeads {

/// A key of the persistent store and the value a read returns when it was never written.
struct SavedKey {
    /// The key as stored.
    std::string name;
    /// Value read when the key holds none.
    std::int32_t defaultValue = 0;
};

/// Every key under which progress and settings are saved. The store is the only copy of these
/// values; read them at the moment they are needed and write them at the moment they change.
namespace SavedKeys {
/// Index (from 0) of the next regular level (in `skinLevels` while skin mode is on).
inline const SavedKey CurrentLevel{"CurrentLevel", 0};
/// Completed passes through the regular level list.
inline const SavedKey GameIterationCount{"GameIterationCount", 0};
/// The coin balance.
inline const SavedKey EarnedCoins{"EarnedCoins", 0};
/// Random skin unlocks bought; sets the next price.
inline const SavedKey RandomPurchaseCount{"RandomPurchaseCount", 0};
/// 1: the next level load plays a bonus level.
inline const SavedKey PlayBonusLevel{"PlayBonusLevel", 0};
/// Index (from 0) of the next bonus level.
inline const SavedKey CurrentBonusLevel{"CurrentBonusLevel", 0};
/// 1: levels are played with the selected skin pack.
inline const SavedKey SkinMode{"SkinMode", 0};
/// Index of the selected skin pack; 0 is the plain look.
inline const SavedKey CurrentSkinID{"CurrentSkinID", 0};
/// The gift meter in percent, 0 to 99.
inline const SavedKey GiftRevealProgress{"GiftRevealProgress", 0};
/// Index of the win text shown at the next completion.
inline const SavedKey WinTextIndex{"WinTextIndex", 0};
/// 1: vibration on.
inline const SavedKey EnableHaptic{"EnableHaptic", 0};
/// 1: sound on.
inline const SavedKey EnableAudio{"EnableAudio", 1};
/// 1: colour assist on: every colour in play carries a symbol.
inline const SavedKey ColourAssist{"ColourAssist", 0};
/// Drawing quality: 0 chosen and adapted as the game runs, 1 low, 2 medium, 3 high.
inline const SavedKey GraphicsQuality{"GraphicsQuality", 0};
/// Coin rewarded videos completed.
inline const SavedKey CoinRvCount{"CoinRvCount", 0};
/// Skin packs gained through the gift rewarded video.
inline const SavedKey GiftRvSkinAcquiredCount{"GiftRvSkinAcquiredCount", 0};
/// 1: the first level's hand has shown how to play and the tube has lifted a bead since.
inline const SavedKey TutorialHandDone{"TutorialHandDone", 0};

/// 1: skin pack `pack` is owned ("SkinAcquired_" followed by the pack index in decimal).
[[nodiscard]] SavedKey SkinAcquired(int pack);
/// Non-zero: skin pack `pack` has been selected at least once.
[[nodiscard]] SavedKey SkinPrevSelected(int pack);
}  // namespace SavedKeys

/// The value saved under `key`, or its default.
[[nodiscard]] std::int32_t ReadSaved(const engine::Store& store, const SavedKey& key);
/// Saves `value` under `key`.
void WriteSaved(engine::Store& store, const SavedKey& key, std::int32_t value);
/// Whether the flag under `key` reads 1 (any other value reads as off).
[[nodiscard]] bool ReadSavedFlag(const engine::Store& store, const SavedKey& key);

/// A count saved under `key`; a negative value is replaced by the key's default and one above
/// `maximum` by `maximum`, which is saved, and reported as one line on `log`.
[[nodiscard]] std::int32_t ReadSavedCount(
    engine::Store& store, const SavedKey& key, std::ostream& log,
    std::int32_t maximum = std::numeric_limits<std::int32_t>::max());
/// An index saved under `key` into a list of `count` entries described by `what` ("levels"): a
/// negative value takes the key's default, one at or past the end wraps modulo `count`; the
/// corrected value is saved and reported as one line on `log`. With `count` 0 the saved value
/// is returned unchecked.
[[nodiscard]] std::int32_t ReadSavedIndex(engine::Store& store, const SavedKey& key, int count,
                                          const char* what, std::ostream& log);
/// As `ReadSavedIndex`, but any value outside the list takes the key's default: for a choice
/// (a skin pack) where the entry a wrap lands on may be one the player cannot have.
[[nodiscard]] std::int32_t ReadSavedChoice(engine::Store& store, const SavedKey& key, int count,
                                           const char* what, std::ostream& log);

}  // namespace magbeads
