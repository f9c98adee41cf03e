#pragma once

#include <memory>

#include "platform/assets/AudioClipAsset.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

/// Plays sound clips from its object: its own clip at its pitch and volume, or one-shots that
/// overlap. Plays go to the scene's audio output (a device, or a recorder in headless runs).
class AudioSource : public DescribedComponent<AudioSource> {
public:
    static constexpr std::string_view kClassName = "AudioSource";
    static void Describe(FieldList<AudioSource>& f);

    std::shared_ptr<const AudioClipAsset> clip;
    /// Playback rate, 1 as recorded.
    float pitch = 1;
    /// Gain, 0 to 1.
    float volume = 1;
    bool mute = false;

    /// Plays `clip` at `pitch` and `volume`.
    void Play();
    /// Plays `oneShot` once at this source's pitch and `volume` x `volumeScale`, overlapping.
    void PlayOneShot(const std::shared_ptr<const AudioClipAsset>& oneShot, float volumeScale = 1);

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }

private:
    void PlayClip(const AudioClipAsset& asset, float gain);
};

}  // namespace engine
