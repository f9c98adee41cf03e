#pragma once

#include <SDL.h>

#include <iosfwd>
#include <memory>
#include <string>

#include "platform/audio/AudioStreamOutput.h"

namespace engine {

/// The desktop build's sound: the default SDL audio device, fed from its own thread by a
/// streaming mix of overlapping one-shots (mono float at kAudioSampleRate; SDL converts to
/// whatever the device wants).
class SdlAudioOutput final : public AudioMixer {
public:
    /// Opens and starts the default device; nullptr with `error` saying why when there is none.
    [[nodiscard]] static std::unique_ptr<SdlAudioOutput> Open(std::string& error,
                                                              AudioStreamSettings settings = {});
    /// The sound of a desktop run: the SDL device when one opens, otherwise a recorder, in
    /// which case one line on `log` says that the run is silent and why.
    [[nodiscard]] static std::unique_ptr<AudioMixer> OpenOrRecord(std::ostream& log);

    /// Stops the device's thread, then closes the device.
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Play(const AudioClip& clip, float pitch, float volume) override;
    void SetMuted(bool muted) override { stream.SetMuted(muted); }
    [[nodiscard]] bool IsMuted() const override { return stream.IsMuted(); }
    void SetTime(double seconds) override { stream.SetTime(seconds); }

    /// Plays lost because too many were asked for between two device buffers.
    [[nodiscard]] std::size_t DroppedPlays() const { return stream.DroppedPlays(); }

private:
    explicit SdlAudioOutput(AudioStreamSettings settings);
    static void Fill(void* self, Uint8* bytes, int length);

    AudioStreamOutput stream;
    SDL_AudioDeviceID device = 0;
};

}  // namespace engine
