/*
 * Drives a GameManager's settings menu in a test scene and checks what is shown, saved, muted and
 * logged. SettingsScene wires one image per menu entry into the manager. Tests that need stored
 * values save them before StartGame, because the manager reads them while starting. They then call
 * the button handlers directly and compare Menu() with the expected row of flags. The greying and
 * debug log tests need no loaded level and skip StartGame.
 */
#include <gtest/gtest.h>

#include "game/GameTestContext.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/sdk/LocalSdks.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace magbeads::test {
namespace {

// A playable scene with the settings button and its menu entries.
struct SettingsScene {
    GameTestContext ctx;
    // Refers into ctx, so ctx must stay declared first: members are initialised in declaration
    // order.
    GameManager& gm;

    explicit SettingsScene(engine::SdkConfig sdk = {})
        : ctx({1242, 2688}, std::move(sdk)), gm(*ctx.gm) {
        ctx.AddPlayableScene(2);
        gm.SettingsButton = Image("Settings");
        gm.PrivacyPolicyButton = Image("Privacy");
        gm.DataSettingsButton = Image("DataSettings");
        gm.EnableVibrateButton = Image("VibrateOn");
        gm.DisableVibrateButton = Image("VibrateOff");
        gm.EnableAudioButton = Image("SoundOn");
        gm.DisableAudioButton = Image("SoundOff");
    }
    engine::Image* Image(const std::string& name) {
        return ctx.scene.CreateObject(name)->AddComponent<engine::Image>();
    }
    // Wakes the scene and runs until the first level has loaded.
    void StartGame() {
        ctx.Begin();
        ctx.RunUntil([&] { return gm.levelLoadCount >= 1; }, 5);
    }
    // Which menu entries are shown: privacy, data settings, vibration on/off, sound on/off.
    [[nodiscard]] std::vector<bool> Menu() const {
        // The order is fixed and tests rely on it, by whole rows and by index: [1] is the data
        // settings entry.
        std::vector<bool> shown;
        for (const auto* h :
             {&gm.PrivacyPolicyButton, &gm.DataSettingsButton, &gm.EnableVibrateButton,
              &gm.DisableVibrateButton, &gm.EnableAudioButton, &gm.DisableAudioButton})
            shown.push_back((*h)->GetObject().ActiveSelf());
        return shown;
    }
    [[nodiscard]] bool Muted() { return ctx.runtime.Audio().IsMuted(); }
    [[nodiscard]] int Calls(const std::string& call) const {
        int n = 0;
        // Counts over the whole log, so the result includes calls made during start-up.
        for (const auto& e : ctx.scene.GetService<engine::LocalSdks>()->LogEntries())
            n += e["call"] == call ? 1 : 0;
        return n;
    }
};

using Menu = std::vector<bool>;

// A missing key and a saved value follow different rules. With no key, sound is on and vibration
// off; with a key, 1 turns the switch on, while 0 or 2 leaves it off.
TEST(GameManagerSettings, TheSavedSwitchesAreReadAtStartUpAndAFreshStoreHasSoundOnVibrationOff) {
    const struct {
        const char* what;
        int haptic;  // -1: never saved
        int audio;
        bool vibration;
        bool sound;
    } cases[] = {
        {.what = "fresh store", .haptic = -1, .audio = -1, .vibration = false, .sound = true},
        {.what = "vibration on", .haptic = 1, .audio = -1, .vibration = true, .sound = true},
        {.what = "sound off", .haptic = -1, .audio = 0, .vibration = false, .sound = false},
        {.what = "sound 2 reads as off",
         .haptic = -1,
         .audio = 2,
         .vibration = false,
         .sound = false},
        {.what = "vibration 2 reads as off",
         .haptic = 2,
         .audio = 1,
         .vibration = false,
         .sound = true},
    };
    for (const auto& c : cases) {
        // A new scene per case keeps one case's saved values out of the next. A -1 skips Save, so
        // the key stays absent, which for sound differs from a saved 0.
        SettingsScene s;
        if (c.haptic >= 0)
            s.ctx.Save(SavedKeys::EnableHaptic, c.haptic);
        if (c.audio >= 0)
            s.ctx.Save(SavedKeys::EnableAudio, c.audio);
        s.StartGame();
        EXPECT_EQ(s.gm.enableHaptic, c.vibration) << c.what;
        EXPECT_EQ(s.gm.AudioActive(), c.sound) << c.what;
        EXPECT_EQ(s.Muted(), !c.sound) << c.what;
        // The round brackets build six copies of false; braces would list the elements instead.
        EXPECT_EQ(s.Menu(), Menu(6, false)) << c.what;  // the first load closes the menu
    }
}

TEST(GameManagerSettings, OpeningOnAFreshStoreOffersPrivacyVibrationOnAndSoundOff) {
    SettingsScene s;
    s.StartGame();
    s.gm.SettingsButtonTapped();
    // Each switch offers only the opposite of its present state: vibration is off, so its "on"
    // entry shows, and sound is on, so its "off" entry shows.
    EXPECT_EQ(s.Menu(), (Menu{true, false, true, false, false, true}));
    s.gm.SettingsButtonTapped();
    EXPECT_EQ(s.Menu(), Menu(6, false));
}

TEST(GameManagerSettings, TheDataSettingsEntryShowsOnlyWhereTrackingConsentIsAsked) {
    for (bool required : {false, true}) {
        engine::SdkConfig sdk;
        sdk.trackingAuthorizationRequired = required;
        SettingsScene s(sdk);
        s.StartGame();
        s.gm.ShowSettingMenu(true);
        EXPECT_EQ(s.Menu()[1], required);
        // The handlers are called directly, so both SDK calls are expected even in the pass where
        // the data settings entry is hidden.
        s.gm.PrivacyPolicyButtonTapped();
        s.gm.DataSettingsButtonTapped();
        EXPECT_EQ(s.Calls("ShowPrivacy"), 1);
        EXPECT_EQ(s.Calls("RequestTrackingAuthorization"), 1);
    }
}

TEST(GameManagerSettings, SwitchesAreSavedUnderTheirKeysAndTakeEffectAtOnce) {
    SettingsScene s;
    s.StartGame();
    s.gm.ShowSettingMenu(true);
    s.gm.OnEnableVibrateButtonPressed();
    s.gm.OnDisableAudioButtonPressed();
    EXPECT_EQ(s.ctx.Saved(SavedKeys::EnableHaptic), 1);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::EnableAudio), 0);
    EXPECT_TRUE(s.gm.enableHaptic);
    EXPECT_TRUE(s.Muted());
    // The open menu swaps its entries at once, without being closed and reopened.
    EXPECT_EQ(s.Menu(), (Menu{true, false, false, true, true, false}));

    // The cast to a reference throws if the runtime's audio output is not the recording one, so
    // the test cannot go on with the wrong type.
    auto& recorder = dynamic_cast<engine::RecordingAudioOutput&>(s.ctx.runtime.Audio());
    const engine::AudioClip& clip = *s.ctx.runtime.Clips().Find(s.ctx.runtime.Clips().Names()[0]);
    // Drops anything recorded since start-up, so the empty check below concerns this one play.
    recorder.Clear();
    // Plays straight on the output, not through the manager, to show that muting acts at the
    // output itself.
    recorder.Play(clip, 1, 1);
    EXPECT_TRUE(recorder.Plays().empty());
    s.gm.OnEnableAudioButtonPressed();
    recorder.Play(clip, 1, 1);
    EXPECT_EQ(recorder.Plays().size(), 1u);

    s.gm.OnDisableVibrateButtonPressed();  // twice: back where it started
    EXPECT_EQ(s.ctx.Saved(SavedKeys::EnableHaptic), 0);
    EXPECT_FALSE(s.gm.enableHaptic);
    EXPECT_EQ(s.ctx.Saved(SavedKeys::EnableAudio), 1);
}

TEST(GameManagerSettings, TheDrawingQualityEntryNamesTheSavedSettingAndTapsStepThroughIt) {
    SettingsScene s;
    s.gm.GraphicsQualityButton = s.Image("Quality");
    s.gm.GraphicsQualityText =
        s.ctx.scene.CreateObject("QualityLabel")->AddComponent<engine::Text>();
    // Must precede StartGame: the label is expected to read MED from the stored 2 before any tap.
    s.ctx.Save(SavedKeys::GraphicsQuality, 2);
    s.StartGame();
    EXPECT_FALSE(s.gm.GraphicsQualityButton->GetObject().ActiveSelf());
    s.gm.ShowSettingMenu(true);
    EXPECT_TRUE(s.gm.GraphicsQualityButton->GetObject().ActiveSelf());
    EXPECT_EQ(s.gm.GraphicsQualityText->text, "MED");
    // Three taps from 2 give 3, 0 and 1, so the step wraps to 0 after 3. Saved value and label
    // must change together on each tap.
    for (const auto& [saved, label] :
         {std::pair{3, "HIGH"}, std::pair{0, "AUTO"}, std::pair{1, "LOW"}}) {
        s.gm.OnGraphicsQualityButtonPressed();
        EXPECT_EQ(s.ctx.Saved(SavedKeys::GraphicsQuality), saved);
        EXPECT_EQ(s.gm.GraphicsQualityText->text, label);
    }
    s.gm.ShowSettingMenu(false);
    EXPECT_FALSE(s.gm.GraphicsQualityButton->GetObject().ActiveSelf());
}

TEST(GameManagerSettings, LoadingALevelClosesAnOpenMenu) {
    SettingsScene s;
    s.StartGame();
    s.gm.SettingsButtonTapped();
    // The menu is left open on purpose; the check covers Reset and LoadLevel as a pair, not which
    // of them closes it.
    s.gm.Reset();
    s.gm.LoadLevel();
    EXPECT_EQ(s.Menu(), Menu(6, false));
    EXPECT_TRUE(s.gm.SettingsButton->GetObject().ActiveSelf());
}

TEST(GameManagerSettings, GreyingSetsEveryImageToWhiteAtSixTenthsAndRestoringToOpaque) {
    SettingsScene s;
    std::vector<engine::Handle<engine::Image>> images;
    for (int i = 0; i < 3; ++i) {
        images.emplace_back(s.Image("Part" + std::to_string(i)));
        // No channel starts at its expected value, so the test sees that red, green and blue are
        // overwritten too, and that restoring gives opaque white, not this earlier colour.
        images.back()->color = {0.2f, 0.3f, 0.4f, 0.9f};
    }
    images.emplace_back();  // a missing image is skipped
    GameManager::EnableButtonState(images, false);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(images[i]->color, (engine::Color{1, 1, 1, 0.6f}));
    GameManager::EnableButtonState(images, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(images[i]->color, (engine::Color{1, 1, 1, 1}));
}

TEST(GameManagerSettings, TheDebugLogGrowsByOneTimedLinePerMessageOnlyWhenEnabled) {
    SettingsScene s;
    s.ctx.Begin();
    s.gm.WriteToDebugText("ignored: no log");  // no text element
    auto* log = s.ctx.scene.CreateObject("Debug")->AddComponent<engine::Text>();
    log->text = "start\n";
    s.gm.debugText = log;
    s.gm.WriteToDebugText("ignored: switched off");
    EXPECT_EQ(log->text, "start\n");

    s.gm.EnableDebugText = true;
    s.gm.WriteToDebugText("first");
    s.gm.WriteToDebugText("second");
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // old text is kept as a prefix.
    ASSERT_EQ(log->text.rfind("start\n", 0), 0u);
    // 6 is the length of "start\n".
    const std::string added = log->text.substr(6);
    const size_t lineEnd = added.find('\n');
    ASSERT_NE(lineEnd, std::string::npos);
    const std::string first = added.substr(0, lineEnd);
    const std::string second = added.substr(lineEnd + 1);
    // " - first" has 8 characters, so a longer line must have something before it. The time's
    // format is left unchecked.
    ASSERT_GT(first.size(), 8u);  // the time of day comes first
    EXPECT_EQ(first.substr(first.size() - 8), " - first");
    ASSERT_GT(second.size(), 10u);
    // This part runs to the end of the text and keeps its newline, hence 10 characters. Matching
    // the tail also shows that nothing follows the second message.
    EXPECT_EQ(second.substr(second.size() - 10), " - second\n");
}

}  // namespace
}  // namespace magbeads::test
