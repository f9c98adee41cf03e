// The settings menu with its sound, vibration and drawing quality switches, the greying of button
// images, and the on-screen debug log.

#include <ctime>

#include "game/GameManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Scene.h"

namespace magbeads {

namespace {
// Opacity of a greyed button image, where 1 is fully opaque.
constexpr float kGreyedOpacity = 0.6f;

// The time of day in the device's long time format.
std::string LocalTimeOfDay() {
    // localtime_r fills the caller's own struct instead of a shared static one. If the conversion
    // fails, the result is an empty string.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return {};
    char text[64];
    // strftime returns the number of characters written, without the terminator, or 0 when the
    // text does not fit, which gives an empty string.
    const size_t length = std::strftime(text, sizeof text, "%X", &local);
    return std::string(text, length);
}
}  // namespace

void GameManager::SettingsButtonTapped() {
    ToggleSettingMenu();
}

// The privacy button's own active flag serves as the record of whether the menu is open, so no
// separate state can drift from it. Without that button the menu counts as closed, and a toggle
// asks to open it.
void GameManager::ToggleSettingMenu() {
    const engine::Image* privacy = PrivacyPolicyButton.Get();
    const bool open = privacy != nullptr && privacy->GetObject().ActiveSelf();
    ShowSettingMenu(!open);
}

void GameManager::ShowSettingMenu(bool visible) {
    SetShown(PrivacyPolicyButton, visible);
    // Closing hides both buttons of each pair, whichever was showing, so it does not depend on the
    // current settings.
    if (!visible) {
        SetShown(DataSettingsButton, false);
        SetShown(EnableVibrateButton, false);
        SetShown(DisableVibrateButton, false);
        SetShown(EnableAudioButton, false);
        SetShown(DisableAudioButton, false);
        SetShown(EnableColourAssistButton, false);
        SetShown(DisableColourAssistButton, false);
        SetShown(GraphicsQualityButton, false);
        return;
    }
    if (engine::Publisher* publisher = GetPublisher();
        publisher != nullptr && publisher->IsTrackingAuthorizationRequired()) {
        SetShown(DataSettingsButton, true);
    }
    // Each pair offers the change that is possible now: with vibration on, the disable button
    // shows and the enable button is hidden. Exactly one of the two is asked to show.
    SetShown(DisableVibrateButton, enableHaptic);
    SetShown(EnableVibrateButton, !enableHaptic);
    SetShown(DisableAudioButton, audioActive);
    SetShown(EnableAudioButton, !audioActive);
    SetShown(DisableColourAssistButton, colourAssist);
    SetShown(EnableColourAssistButton, !colourAssist);
    SetShown(GraphicsQualityButton, true);
    ShowGraphicsQuality();
}

void GameManager::PrivacyPolicyButtonTapped() {
    if (engine::Publisher* publisher = GetPublisher())
        publisher->ShowPrivacy();
}

void GameManager::DataSettingsButtonTapped() {
    if (engine::Publisher* publisher = GetPublisher())
        publisher->RequestTrackingAuthorization();
}

void GameManager::OnEnableVibrateButtonPressed() {
    // The saved value is what lasts; the call after it updates the running flag and swaps the
    // buttons.
    WriteSaved(SavedKeys::EnableHaptic, 1);
    SetVibrateActive(true);
}

void GameManager::OnDisableVibrateButtonPressed() {
    WriteSaved(SavedKeys::EnableHaptic, 0);
    SetVibrateActive(false);
}

void GameManager::OnEnableAudioButtonPressed() {
    WriteSaved(SavedKeys::EnableAudio, 1);
    SetAudioActive(true);
}

void GameManager::OnDisableAudioButtonPressed() {
    WriteSaved(SavedKeys::EnableAudio, 0);
    SetAudioActive(false);
}

void GameManager::OnGraphicsQualityButtonPressed() {
    const std::int32_t now = ReadSaved(SavedKeys::GraphicsQuality);
    // Steps 0, 1, 2, 3 and back to 0. A stored value outside that range, such as -1 or 7, also
    // goes to 0, so the index into the names stays valid.
    WriteSaved(SavedKeys::GraphicsQuality, now >= 0 && now < 3 ? now + 1 : 0);
    ShowGraphicsQuality();
}

void GameManager::ShowGraphicsQuality() {
    static const char* const kNames[] = {"AUTO", "LOW", "MED", "HIGH"};
    engine::Text* label = GraphicsQualityText.Get();
    if (label == nullptr)
        return;
    const std::int32_t v = ReadSaved(SavedKeys::GraphicsQuality);
    // Values outside 0 to 3 fall back to the first name, which keeps a bad saved number from
    // reading past the array.
    label->text = kNames[v >= 0 && v <= 3 ? v : 0];
}

void GameManager::SetVibrateActive(bool enableVibrate) {
    enableHaptic = enableVibrate;
    SetShown(EnableVibrateButton, !enableVibrate);
    SetShown(DisableVibrateButton, enableVibrate);
}

// The buttons are swapped here, while vibration and sound swap theirs inside their setters.
void GameManager::OnEnableColourAssistButtonPressed() {
    SetColourAssist(true);
    SetShown(EnableColourAssistButton, false);
    SetShown(DisableColourAssistButton, true);
}

void GameManager::OnDisableColourAssistButtonPressed() {
    SetColourAssist(false);
    SetShown(DisableColourAssistButton, false);
    SetShown(EnableColourAssistButton, true);
}

// The flag and the buttons follow the new state even when the scene has no mixer to mute.
void GameManager::SetAudioActive(bool newAudioState) {
    audioActive = newAudioState;
    // The engine's mixer is the one place every sound goes through: muting it silences the
    // game's own sounds and anything already playing.
    if (engine::AudioMixer* mixer = GetScene().GetService<engine::AudioMixer>())
        mixer->SetMuted(!newAudioState);
    SetShown(EnableAudioButton, !newAudioState);
    SetShown(DisableAudioButton, newAudioState);
}

// Replaces the whole colour, not just the opacity, so any tint an image had becomes white.
// Disabled images end at 0.6 opacity and enabled ones at 1; empty handles are skipped.
void GameManager::EnableButtonState(const std::vector<engine::Handle<engine::Image>>& images,
                                    bool enabled) {
    const engine::Color look{1, 1, 1, enabled ? 1.0f : kGreyedOpacity};
    for (const auto& handle : images) {
        if (engine::Image* image = handle.Get())
            image->color = look;
    }
}

// Appends to the label's existing text, so the newest message is at the bottom. Nothing is
// formatted unless the log is switched on and has a label.
void GameManager::WriteToDebugText(const std::string& message) {
    engine::Text* log = debugText.Get();
    if (!EnableDebugText || log == nullptr)
        return;
    log->text += LocalTimeOfDay() + " - " + message + "\n";
}

}  // namespace magbeads
