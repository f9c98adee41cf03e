#include "platform/sdl/SdlAudioOutput.h"

#include <ostream>
#include <span>

#include "platform/audio/RecordingAudioOutput.h"

namespace engine {

namespace {

/// Frames per device buffer: about 11 ms at 48 kHz, short enough that a knock lands with its
/// contact.
constexpr Uint16 kBufferFrames = 512;

}  // namespace

SdlAudioOutput::SdlAudioOutput(AudioStreamSettings settings) : stream(settings) {}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error,
                                                     AudioStreamSettings settings) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(settings));
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioOutput::Fill;
    want.userdata = output.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our mono float stream to the device's own format.
    output->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (output->device == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(output->device, 0);
    return output;
}

std::unique_ptr<AudioMixer> SdlAudioOutput::OpenOrRecord(std::ostream& log) {
    std::string error;
    if (std::unique_ptr<SdlAudioOutput> output = Open(error)) {
        return output;
    }
    log << "magbeads: playing without sound (" << error << ")\n";
    return std::make_unique<RecordingAudioOutput>();
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device != 0) {
        SDL_CloseAudioDevice(device);  // returns once the callback can no longer run
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::Play(const AudioClip& clip, float pitch, float volume) {
    stream.Play(clip, pitch, volume);
}

void SdlAudioOutput::Fill(void* self, Uint8* bytes, int length) {
    // SDL hands over a byte buffer sized and aligned for the float format asked for.
    std::span<float> out(reinterpret_cast<float*>(bytes),
                         static_cast<std::size_t>(length) / sizeof(float));
    static_cast<SdlAudioOutput*>(self)->stream.Render(out);
}

}  // namespace engine
