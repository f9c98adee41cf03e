#include "platform/audio/RecordingAudioOutput.h"

namespace engine {

void RecordingAudioOutput::Play(const AudioClip& clip, float pitch, float volume) {
    if (muted) {
        return;
    }
    AudioPlayLevels levels = SanitizeAudioPlayLevels(pitch, volume);
    plays.push_back({clip.Name(), levels.pitch, levels.volume, time});
}

}  // namespace engine
