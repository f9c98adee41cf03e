/*
 * Tests the clip synthesiser against the clip library it fills, then clips and libraries on their
 * own. The fixture builds one library for its suite, and its tests look clips up there by name or
 * family; the plain tests build small clips by hand. Samples are computed when first read and then
 * kept, so reading a clip in one test changes what a later test sees of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"

namespace engine {
namespace {

/// Every clip name the game's sounds refer to.
std::vector<std::string> ExpectedClipNames() {
    std::vector<std::string> names;
    for (std::string_view family : {ClipSynth::kWoodKnock, ClipSynth::kGlassClink,
                                    ClipSynth::kMetalTing, ClipSynth::kBeadClick}) {
        // Variant numbers start at 1 and include kKnockVariants, so the four families give 4 *
        // kKnockVariants names ahead of the eight single ones.
        for (int v = 1; v <= ClipSynth::kKnockVariants; ++v) {
            names.push_back(ClipSynth::VariantName(family, v));
        }
    }
    for (std::string_view single :
         {ClipSynth::kSuction, ClipSynth::kCounterTick, ClipSynth::kWin, ClipSynth::kButtonClick,
          ClipSynth::kCoin, ClipSynth::kGift, ClipSynth::kWhoosh, ClipSynth::kCompartmentFull}) {
        names.emplace_back(single);
    }
    return names;
}

// Shares one library across the suite, so that a clip read by several tests is synthesised once.
class ClipSynthTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library = new ClipLibrary(ClipSynth::MakeLibrary()); }
    static void TearDownTestSuite() {
        delete library;
        // Cleared so that no stale pointer is left if the suite is set up again in the same
        // process.
        library = nullptr;
    }
    static ClipLibrary* library;
};
ClipLibrary* ClipSynthTest::library = nullptr;

TEST_F(ClipSynthTest, EveryClipIsAudibleShortUnclippedAndStartsAndEndsInSilence) {
    // Equal counts, with each expected name found below, mean that the library holds no clip
    // beyond the expected ones.
    ASSERT_EQ(library->Size(), ExpectedClipNames().size());
    for (const std::string& name : ExpectedClipNames()) {
        SCOPED_TRACE(name);
        const AudioClip* clip = library->Find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->Rms(), 0.02f) << "too quiet to hear";
        EXPECT_LE(clip->Peak(), 1.0f) << "clips at full scale";
        EXPECT_GE(clip->Peak(), 0.3f);
        EXPECT_GE(clip->LengthSeconds(), 0.02);
        EXPECT_LE(clip->LengthSeconds(), 2.0);
        // The first sample may be a hair off zero, but the last has to be exactly zero.
        EXPECT_LT(std::abs(clip->Samples().front()), 1e-3f) << "clicks when it starts";
        EXPECT_EQ(clip->Samples().back(), 0.0f) << "clicks when it ends";
    }
}

TEST_F(ClipSynthTest, KnockVariantsSoundDifferent) {
    for (std::string_view family : {ClipSynth::kWoodKnock, ClipSynth::kGlassClink,
                                    ClipSynth::kMetalTing, ClipSynth::kBeadClick}) {
        SCOPED_TRACE(std::string(family));
        std::vector<const AudioClip*> variants = library->Variants(family);
        ASSERT_EQ(variants.size(), static_cast<std::size_t>(ClipSynth::kKnockVariants));
        // Compares each pair once: three variants would give (0,1), (0,2) and (1,2).
        for (std::size_t a = 0; a < variants.size(); ++a) {
            for (std::size_t b = a + 1; b < variants.size(); ++b) {
                // With both ends given, std::equal returns false for different lengths instead of
                // reading past the shorter clip.
                EXPECT_FALSE(
                    std::equal(variants[a]->Samples().begin(), variants[a]->Samples().end(),
                               variants[b]->Samples().begin(), variants[b]->Samples().end()));
            }
        }
    }
}

TEST_F(ClipSynthTest, MakesTheSameSamplesOnEveryRun) {
    // A second, separate synthesis is compared sample for sample without tolerance, so randomness
    // that differs between calls would fail here.
    std::vector<AudioClip> again = ClipSynth::MakeAll();
    for (const AudioClip& clip : again) {
        const AudioClip* first = library->Find(clip.Name());
        ASSERT_NE(first, nullptr) << clip.Name();
        EXPECT_TRUE(std::ranges::equal(clip.Samples(), first->Samples())) << clip.Name();
    }
}

TEST_F(ClipSynthTest, MakesNoSamplesUntilAClipIsRead) {
    // Needs a library of its own, because other tests may already have read clips in the shared
    // one.
    const ClipLibrary fresh = ClipSynth::MakeLibrary();
    for (const std::string& name : fresh.Names())
        EXPECT_FALSE(fresh.Find(name)->IsMade()) << name;
}

TEST(AudioClipTest, AClipMadeFromARecipeComputesItsSamplesOnceWhenTheyAreFirstRead) {
    // Counts the runs of the recipe, which captures it by reference.
    int made = 0;
    const AudioClip clip("hum", [&made] {
        ++made;
        return std::vector<float>{0.0f, 0.5f, -0.25f};
    });
    EXPECT_EQ(clip.Name(), "hum");
    EXPECT_FALSE(clip.IsMade());
    EXPECT_EQ(made, 0);
    // Four calls that depend on the samples follow, in FrameCount, Peak, Samples and Rms, yet the
    // recipe runs once.
    EXPECT_EQ(clip.FrameCount(), 3u);
    EXPECT_FLOAT_EQ(clip.Peak(), 0.5f);
    EXPECT_EQ(clip.Samples()[2], -0.25f);
    EXPECT_GT(clip.Rms(), 0.0f);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(clip.IsMade());
}

// A constant level makes the peak equal to `level`, so a test can tell which of two clips with one
// name was kept.
AudioClip Tone(std::string name, float level = 0.5f) {
    return AudioClip(std::move(name), std::vector<float>(16, level));
}

TEST(ClipLibraryTest, RefusesARepeatedOrEmptyNameAndKeepsWhatItHad) {
    ClipLibrary library;
    library.Add(Tone("tick", 0.25f));
    EXPECT_THROW(library.Add(Tone("tick", 0.75f)), std::invalid_argument);
    EXPECT_THROW(library.Add(Tone("")), std::invalid_argument);
    ASSERT_EQ(library.Size(), 1u);
    EXPECT_EQ(library.Find("tick")->Peak(), 0.25f);
    EXPECT_EQ(library.Find("tock"), nullptr);
}

TEST(ClipLibraryTest, ListsAFamilysNumberedVariantsInNumericOrder) {
    ClipLibrary library;
    // Text order would put knock_10 before knock_2. The bare name, the suffix that is no number
    // and the longer family name must all be left out.
    for (const char* name : {"knock_10", "knock_2", "knock", "knock_x", "knocks_1", "knock_1"}) {
        library.Add(Tone(name));
    }
    std::vector<std::string> names;
    for (const AudioClip* clip : library.Variants("knock")) {
        names.push_back(clip->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"knock_1", "knock_2", "knock_10"}));
}

}  // namespace
}  // namespace engine
