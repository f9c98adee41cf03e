#include "platform/audio/ClipSynth.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/audio/SynthBuffer.h"

namespace engine {

namespace {

// Note frequencies in hertz (equal temperament, A4 = 440).
constexpr float kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kB5 = 987.77f;
constexpr float kC6 = 1046.50f, kD6 = 1174.66f, kE6 = 1318.51f, kG6 = 1567.98f;
constexpr float kA6 = 1760.00f, kC7 = 2093.00f, kD7 = 2349.32f, kE7 = 2637.02f;

/// A short breath of filtered noise at the moment of impact: the "touch" of a knock.
void AddImpactNoise(SynthBuffer& buffer, float hz, float q, float softenAboveHz, float amplitude,
                    float decay, std::uint32_t seed) {
    buffer.AddNoise(
        0, 10 * decay, seed, [hz, q](Biquad& f, float) { f.SetBandPass(hz, q); }, softenAboveHz,
        [amplitude, decay](float t) { return amplitude * StrikeEnvelope(0.0002f, decay)(t); });
}

// Wood: a low, quickly damped body with inharmonic upper modes and a dry touch.
AudioClip WoodKnock(int variant) {
    constexpr std::array<float, ClipSynth::kKnockVariants> base = {540, 620, 710};
    float f = base[variant - 1];
    const SynthPartial partials[] = {
        {0.42f * f, 0.35f, 0.022f}, {f, 1.0f, 0.050f},         {2.61f * f, 0.45f, 0.028f},
        {4.15f * f, 0.2f, 0.016f},  {6.2f * f, 0.08f, 0.010f},
    };
    SynthBuffer buffer(0.2f);
    buffer.AddPartials(0, partials, 0.0006f);
    AddImpactNoise(buffer, 2400, 0.9f, 7000, 1.5f, 0.0025f,
                   11u + static_cast<std::uint32_t>(variant));
    return std::move(buffer).Finish(ClipSynth::VariantName(ClipSynth::kWoodKnock, variant), 0.8f);
}

// Glass: bright modes that ring, the lowest doubled a little apart so that it shimmers.
AudioClip GlassClink(int variant) {
    constexpr std::array<float, ClipSynth::kKnockVariants> base = {2050, 2380, 2720};
    float f = base[variant - 1];
    const SynthPartial partials[] = {
        {f, 1.0f, 0.20f},          {1.004f * f, 0.35f, 0.22f}, {2.32f * f, 0.4f, 0.10f},
        {4.25f * f, 0.18f, 0.05f}, {6.63f * f, 0.07f, 0.03f},
    };
    SynthBuffer buffer(0.9f);
    buffer.AddPartials(0, partials, 0.0008f);
    AddImpactNoise(buffer, 6000, 0.7f, 14000, 0.4f, 0.001f,
                   21u + static_cast<std::uint32_t>(variant));
    return std::move(buffer).Finish(ClipSynth::VariantName(ClipSynth::kGlassClink, variant), 0.55f);
}

// Metal: the modes of a small free bar, ringing longest of all.
AudioClip MetalTing(int variant) {
    constexpr std::array<float, ClipSynth::kKnockVariants> base = {1180, 1390, 1610};
    float f = base[variant - 1];
    const SynthPartial partials[] = {
        {f, 1.0f, 0.38f},          {1.0025f * f, 0.4f, 0.34f}, {2.756f * f, 0.45f, 0.20f},
        {5.404f * f, 0.2f, 0.10f}, {8.933f * f, 0.07f, 0.05f},
    };
    SynthBuffer buffer(1.4f);
    buffer.AddPartials(0, partials, 0.0005f);
    AddImpactNoise(buffer, 5000, 0.8f, 12000, 0.4f, 0.0012f,
                   31u + static_cast<std::uint32_t>(variant));
    return std::move(buffer).Finish(ClipSynth::VariantName(ClipSynth::kMetalTing, variant), 0.5f);
}

// Bead on bead: a tiny, high plastic click.
AudioClip BeadClick(int variant) {
    constexpr std::array<float, ClipSynth::kKnockVariants> base = {2900, 3400, 3900};
    float f = base[variant - 1];
    const SynthPartial partials[] = {
        {f, 1.0f, 0.010f}, {1.58f * f, 0.6f, 0.007f}, {2.37f * f, 0.35f, 0.005f}};
    SynthBuffer buffer(0.07f);
    buffer.AddPartials(0, partials, 0.0004f);
    AddImpactNoise(buffer, 1.2f * f, 1.5f, 9000, 2.0f, 0.0015f,
                   41u + static_cast<std::uint32_t>(variant));
    return std::move(buffer).Finish(ClipSynth::VariantName(ClipSynth::kBeadClick, variant), 0.7f);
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
    std::vector<AudioClip> clips;
    for (int v = 1; v <= kKnockVariants; ++v) {
        clips.push_back(WoodKnock(v));
        clips.push_back(GlassClink(v));
        clips.push_back(MetalTing(v));
        clips.push_back(BeadClick(v));
    }
    clips.push_back(Suction());
    clips.push_back(CounterTick());
    clips.push_back(Win());
    clips.push_back(ButtonClick());
    clips.push_back(Coin());
    clips.push_back(Gift());
    clips.push_back(Whoosh());
    return clips;
}

ClipLibrary ClipSynth::MakeLibrary() {
    return ClipLibrary(MakeAll());
}

}  // namespace engine
