/*
 * Checks that sound output opens on SDL's dummy driver, and that a recorder takes its place when
 * no driver can open. Each test has to choose its driver before opening the output, because SDL
 * reads the hint when audio starts.
 */
#include <gtest/gtest.h>
#include <SDL.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/RecordingAudioOutput.h"
#include "platform/sdl/SdlAudioOutput.h"

namespace engine {
namespace {

/// Picks the SDL audio driver for one test, whatever the environment says.
class SdlAudioOutputTest : public ::testing::Test {
protected:
    static void UseDriver(const char* name) {
        // Override priority beats an SDL_AUDIODRIVER environment variable, which would win over a
        // hint of normal priority.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE);
    }
    // The hint is global to the process and would otherwise leak into later tests.
    void TearDown() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }

    AudioClip knock{"wood_knock_1", std::vector<float>(4800, 0.5f)};
};

TEST_F(SdlAudioOutputTest, FallsBackToRecordingAndSaysSoOnceWhenNoDeviceOpens) {
    UseDriver("no-such-driver");
    std::ostringstream log;
    std::unique_ptr<AudioMixer> mixer = SdlAudioOutput::OpenOrRecord(log);

    auto* recorder = dynamic_cast<RecordingAudioOutput*>(mixer.get());
    ASSERT_NE(recorder, nullptr);
    mixer->Play(knock, 1.1f, 0.5f);
    mixer->Play(knock, 0.9f, 0.5f);
    EXPECT_EQ(recorder->Plays().size(), 2u);
    std::string said = log.str();
    EXPECT_NE(said.find("without sound"), std::string::npos) << said;
    // One newline after two plays: the message comes once, not per play.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
}

TEST_F(SdlAudioOutputTest, OpensADeviceAndTakesOverlappingPlaysUntilClosed) {
    UseDriver("dummy");
    std::string error;
    std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::Open(error);
    ASSERT_NE(output, nullptr) << error;
    // The second argument runs from 0.8 to 1.15, so the eight voices differ while they overlap.
    for (int i = 0; i < 8; ++i) {
        output->Play(knock, 0.8f + 0.05f * static_cast<float>(i), 1.0f);
    }
    output->SetMuted(true);
    EXPECT_TRUE(output->IsMuted());
    output->Play(knock, 1.0f, 1.0f);
    EXPECT_EQ(output->DroppedPlays(), 0u);
    output.reset();  // closes while voices may still sound
}

}  // namespace
}  // namespace engine
