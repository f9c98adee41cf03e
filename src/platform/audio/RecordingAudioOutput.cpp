#include "platform/audio/RecordingAudioOutput.h"

#include <algorithm>

namespace engine {

RecordingAudioOutput::RecordingAudioOutput(std::size_t kept_)
    : kept(std::max<std::size_t>(kept_, 1)) {
    // Made full once and emptied, so that the storage is in use from the start instead of
    // growing into it as plays come.
    plays.resize(2 * kept);
    plays.clear();
}

void RecordingAudioOutput::Play(const AudioClip& clip, float pitch, float volume) {
    if (muted) {
        return;
    }
    if (plays.size() == 2 * kept) {
        // Forget the older half at once: a play costs the same on average, and the storage taken
        // up front is never outgrown.
        plays.erase(plays.begin(), plays.begin() + static_cast<std::ptrdiff_t>(kept));
    }
    AudioPlayLevels levels = SanitizeAudioPlayLevels(pitch, volume);
    plays.push_back({clip.Name(), levels.pitch, levels.volume, time});
    ++playCount;
}

void RecordingAudioOutput::Clear() {
    plays.clear();
    playCount = 0;
}

}  // namespace engine
