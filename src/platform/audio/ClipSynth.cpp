#include "platform/audio/ClipSynth.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/SynthBuffer.h"

namespace engine {

namespace {

// Note frequencies in hertz (equal temperament, A4 = 440).
constexpr float kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kB5 = 987.77f;
constexpr float kC6 = 1046.50f, kD6 = 1174.66f, kE6 = 1318.51f, kG6 = 1567.98f;
constexpr float kA6 = 1760.00f, kC7 = 2093.00f, kD7 = 2349.32f, kE7 = 2637.02f;

// A knock family: struck modes given as multiples of a base pitch (one base per variant) over a
// breath of band-passed noise at the moment of impact, the "touch" of the knock.
struct KnockRecipe {
    std::string_view name;
    std::array<float, ClipSynth::kKnockVariants> basePitch;
    /// Modes: `frequency` is a multiple of the base pitch.
    std::span<const SynthPartial> modes;
    float seconds;
    float attack;
    /// The touch's band centre in hertz, or a multiple of the base pitch when `touchFollowsPitch`.
    float touchHz;
    bool touchFollowsPitch;
    float touchQ, touchSoftenAboveHz, touchAmplitude, touchDecay;
    std::uint32_t seed;
    float gain;
};

// Wood: a low, quickly damped body with inharmonic upper modes and a dry touch.
constexpr SynthPartial kWoodModes[] = {
    {0.42f, 0.35f, 0.022f}, {1.0f, 1.0f, 0.050f},  {2.61f, 0.45f, 0.028f},
    {4.15f, 0.2f, 0.016f},  {6.2f, 0.08f, 0.010f},
};
// Glass: bright modes that ring, the lowest doubled a little apart so that it shimmers.
constexpr SynthPartial kGlassModes[] = {
    {1.0f, 1.0f, 0.20f},   {1.004f, 0.35f, 0.22f}, {2.32f, 0.4f, 0.10f},
    {4.25f, 0.18f, 0.05f}, {6.63f, 0.07f, 0.03f},
};
// Metal: the modes of a small free bar, ringing longest of all.
constexpr SynthPartial kMetalModes[] = {
    {1.0f, 1.0f, 0.38f},   {1.0025f, 0.4f, 0.34f}, {2.756f, 0.45f, 0.20f},
    {5.404f, 0.2f, 0.10f}, {8.933f, 0.07f, 0.05f},
};
// Bead on bead: a tiny, high plastic click.
constexpr SynthPartial kBeadModes[] = {
    {1.0f, 1.0f, 0.010f}, {1.58f, 0.6f, 0.007f}, {2.37f, 0.35f, 0.005f}};

// clang-format off
const KnockRecipe kKnocks[] = {
    // family                 base pitches        modes        length attack  touch  follows  q   soften  amp  decay    seed gain
    {ClipSynth::kWoodKnock,  {540, 620, 710},    kWoodModes,  0.2f,  0.0006f, 2400,  false, 0.9f, 7000,  1.5f, 0.0025f, 11u, 0.8f},
    {ClipSynth::kGlassClink, {2050, 2380, 2720}, kGlassModes, 0.9f,  0.0008f, 6000,  false, 0.7f, 14000, 0.4f, 0.001f,  21u, 0.55f},
    {ClipSynth::kMetalTing,  {1180, 1390, 1610}, kMetalModes, 1.4f,  0.0005f, 5000,  false, 0.8f, 12000, 0.4f, 0.0012f, 31u, 0.5f},
    {ClipSynth::kBeadClick,  {2900, 3400, 3900}, kBeadModes,  0.07f, 0.0004f, 1.2f,  true,  1.5f, 9000,  2.0f, 0.0015f, 41u, 0.7f},
};
// clang-format on

AudioClip Knock(const KnockRecipe& r, int variant) {
    const float f = r.basePitch[static_cast<std::size_t>(variant - 1)];
    std::vector<SynthPartial> partials(r.modes.begin(), r.modes.end());
    for (SynthPartial& p : partials)
        p.frequency *= f;
    SynthBuffer buffer(r.seconds);
    buffer.AddPartials(0, partials, r.attack);
    const float touchHz = r.touchFollowsPitch ? r.touchHz * f : r.touchHz;
    const float q = r.touchQ, amplitude = r.touchAmplitude, decay = r.touchDecay;
    buffer.AddNoise(
        0, 10 * decay, r.seed + static_cast<std::uint32_t>(variant),
        [touchHz, q](Biquad& b, float) { b.SetBandPass(touchHz, q); }, r.touchSoftenAboveHz,
        [amplitude, decay](float t) { return amplitude * StrikeEnvelope(0.0002f, decay)(t); });
    return std::move(buffer).Finish(ClipSynth::VariantName(r.name, variant), r.gain);
}

// The tube's grab: a rising "bloop" over an airy slurp whose band sweeps up with it.
AudioClip Suction() {
    SynthBuffer buffer(0.16f);
    buffer.AddGlide(0, 0.16f, 160, 900, 0.06f, StrikeEnvelope(0.003f, 0.035f));
    buffer.AddNoise(
        0, 0.13f, 51u,
        [](Biquad& f, float t) { f.SetBandPass(500.0f * std::pow(6.0f, t / 0.13f), 2.5f); }, 4000,
        [](float t) { return 2.0f * HumpEnvelope(0.13f, 0.3f)(t); });
    return std::move(buffer).Finish(std::string(ClipSynth::kSuction), 0.7f);
}

AudioClip CounterTick() {
    const SynthPartial partials[] = {{2400, 1.0f, 0.006f}, {4800, 0.25f, 0.004f}};
    SynthBuffer buffer(0.035f);
    buffer.AddPartials(0, partials, 0.0004f);
    return std::move(buffer).Finish(std::string(ClipSynth::kCounterTick), 0.45f);
}

// A bright rising arpeggio that lands on a warm chord with a little sparkle on top.
AudioClip Win() {
    SynthBuffer buffer(1.9f);
    buffer.AddNote(0.00f, kC5, 0.8f, 0.30f);
    buffer.AddNote(0.10f, kE5, 0.8f, 0.30f);
    buffer.AddNote(0.20f, kG5, 0.8f, 0.30f);
    buffer.AddNote(0.30f, kC6, 1.0f, 0.50f);
    buffer.AddNote(0.30f, kC5, 0.5f, 0.45f);
    buffer.AddNote(0.30f, kE5, 0.45f, 0.45f);
    buffer.AddNote(0.30f, kG5, 0.45f, 0.45f);
    buffer.AddNote(0.42f, kG6, 0.3f, 0.25f);
    buffer.AddNote(0.50f, kC7, 0.25f, 0.25f);
    return std::move(buffer).Finish(std::string(ClipSynth::kWin), 0.8f);
}

AudioClip ButtonClick() {
    const SynthPartial partials[] = {{1300, 1.0f, 0.010f}, {2750, 0.5f, 0.006f}};
    SynthBuffer buffer(0.06f);
    buffer.AddPartials(0, partials, 0.0004f);
    buffer.AddNoise(
        0, 0.02f, 61u, [](Biquad& f, float) { f.SetLowPass(5000, 0.707f); }, 8000,
        [](float t) { return 0.3f * StrikeEnvelope(0.0002f, 0.002f)(t); });
    return std::move(buffer).Finish(std::string(ClipSynth::kButtonClick), 0.55f);
}

// Two quick bell notes a fourth apart.
AudioClip Coin() {
    SynthBuffer buffer(0.7f);
    buffer.AddNote(0.0f, kB5, 0.8f, 0.07f);
    buffer.AddNote(0.075f, kE6, 1.0f, 0.16f);
    return std::move(buffer).Finish(std::string(ClipSynth::kCoin), 0.6f);
}

// A rising run of small bells over a faint high shimmer.
AudioClip Gift() {
    constexpr std::array<float, 8> notes = {kC6, kD6, kE6, kG6, kA6, kC7, kD7, kE7};
    constexpr std::array<float, 8> times = {0.0f, 0.07f, 0.13f, 0.18f, 0.23f, 0.27f, 0.31f, 0.35f};
    constexpr std::array<float, 8> levels = {0.7f, 0.8f, 0.75f, 0.9f, 0.8f, 1.0f, 0.85f, 0.9f};
    SynthBuffer buffer(1.0f);
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const SynthPartial bell[] = {{notes[k], levels[k], 0.18f},
                                     {2.76f * notes[k], 0.2f * levels[k], 0.08f}};
        buffer.AddPartials(times[k], bell, 0.002f);
    }
    buffer.AddNoise(
        0, 0.6f, 71u, [](Biquad& f, float) { f.SetHighPass(6000, 0.707f); }, 14000,
        [](float t) { return 0.08f * HumpEnvelope(0.6f, 0.4f)(t); });
    return std::move(buffer).Finish(std::string(ClipSynth::kGift), 0.55f);
}

// A quick upward third landing on a ringing fifth: short, so that two full compartments in a row
// do not smear.
AudioClip CompartmentFull() {
    SynthBuffer buffer(0.9f);
    buffer.AddNote(0.00f, kE5, 0.7f, 0.12f);
    buffer.AddNote(0.07f, kG5, 0.8f, 0.14f);
    buffer.AddNote(0.14f, kC6, 1.0f, 0.35f);
    buffer.AddNote(0.14f, kG6, 0.35f, 0.30f);
    return std::move(buffer).Finish(std::string(ClipSynth::kCompartmentFull), 0.6f);
}

// Air: noise through a wide band that sweeps up and back down as it swells and fades.
AudioClip Whoosh() {
    constexpr float length = 0.45f;
    SynthBuffer buffer(length);
    buffer.AddNoise(
        0, length, 81u,
        [](Biquad& f, float t) {
            f.SetBandPass(350.0f + 1400.0f * HumpEnvelope(length, 0.45f)(t), 0.9f);
        },
        3500, HumpEnvelope(length, 0.4f));
    return std::move(buffer).Finish(std::string(ClipSynth::kWhoosh), 0.6f);
}

}  // namespace

std::string ClipSynth::VariantName(std::string_view family, int variant) {
    return std::string(family) + "_" + std::to_string(variant);
}

std::vector<AudioClip> ClipSynth::MakeAll() {
    // Each clip is synthesised when its samples are first read: a run that mixes no sound never
    // pays for them.
    const auto deferred = [](std::string name, std::function<AudioClip()> make) {
        return AudioClip(std::move(name), [make = std::move(make)] {
            const AudioClip clip = make();
            return std::vector<float>(clip.Samples().begin(), clip.Samples().end());
        });
    };
    std::vector<AudioClip> clips;
    for (int v = 1; v <= kKnockVariants; ++v) {
        for (const KnockRecipe& knock : kKnocks)
            clips.push_back(
                deferred(VariantName(knock.name, v), [&knock, v] { return Knock(knock, v); }));
    }
    clips.push_back(deferred(std::string(kSuction), Suction));
    clips.push_back(deferred(std::string(kCounterTick), CounterTick));
    clips.push_back(deferred(std::string(kWin), Win));
    clips.push_back(deferred(std::string(kButtonClick), ButtonClick));
    clips.push_back(deferred(std::string(kCoin), Coin));
    clips.push_back(deferred(std::string(kGift), Gift));
    clips.push_back(deferred(std::string(kWhoosh), Whoosh));
    clips.push_back(deferred(std::string(kCompartmentFull), CompartmentFull));
    return clips;
}

ClipLibrary ClipSynth::MakeLibrary() {
    return ClipLibrary(MakeAll());
}

}  // namespace engine
