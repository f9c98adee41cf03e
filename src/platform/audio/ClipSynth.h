#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipLibrary.h"

namespace engine {

/// Makes every sound the game plays from code, so no sample files ship: modal knocks (damped
/// partials plus a filtered noise touch), mallet and bell notes, filtered noise. Each clip is
/// synthesised the first time its samples are read; the same clips come out on every run.
class ClipSynth {
public:
    /// Family of short wooden knocks, the sound of a bead landing on the board.
    static constexpr std::string_view kWoodKnock = "wood_knock";
    /// Family of glass clinks.
    static constexpr std::string_view kGlassClink = "glass_clink";
    /// Family of small metal tings.
    static constexpr std::string_view kMetalTing = "metal_ting";
    /// Family of bead-on-bead clicks.
    static constexpr std::string_view kBeadClick = "bead_click";
    /// The tube's suction pop and slurp.
    static constexpr std::string_view kSuction = "suction";
    /// One tick of a counting meter.
    static constexpr std::string_view kCounterTick = "counter_tick";
    /// The level-won fanfare.
    static constexpr std::string_view kWin = "win";
    /// An interface button's click.
    static constexpr std::string_view kButtonClick = "button_click";
    /// The coin chime.
    static constexpr std::string_view kCoin = "coin";
    /// The gift sparkle.
    static constexpr std::string_view kGift = "gift";
    /// A soft whoosh for things flying past.
    static constexpr std::string_view kWhoosh = "whoosh";
    /// A bright chord for a compartment that has every bead of its kind.
    static constexpr std::string_view kCompartmentFull = "compartment_full";
    /// Variants made of each knock family, named family_1 to family_kKnockVariants.
    static constexpr int kKnockVariants = 3;

    /// The name of variant `variant` (from 1) of `family`.
    [[nodiscard]] static std::string VariantName(std::string_view family, int variant);
    /// Every clip, each at most a couple of seconds long and peaking below full scale, its
    /// samples not yet made.
    [[nodiscard]] static std::vector<AudioClip> MakeAll();
    /// A library holding every clip of MakeAll.
    [[nodiscard]] static ClipLibrary MakeLibrary();
};

}  // namespace engine
