/*
 * Turns a play request into a call on the scene's mixer. Play and PlayOneShot settle the clip and
 * gain, then share PlayClip, which resolves the asset to samples through the ClipLibrary; a
 * request that cannot be met is dropped silently.
 */
#include "platform/components/AudioSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace engine {

void AudioSource::Describe(FieldList<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip)
        .Field("pitch", &AudioSource::pitch, Range{0, 4})
        .Field("volume", &AudioSource::volume, Range{0, 1})
        .Field("mute", &AudioSource::mute);
}

void AudioSource::Play() {
    if (clip)
        PlayClip(*clip, volume);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClipAsset>& oneShot,
                              float volumeScale) {
    if (oneShot)
        PlayClip(*oneShot, volume * volumeScale);
}

void AudioSource::PlayClip(const AudioClipAsset& asset, float gain) {
    // Checked once per request, so a later mute does not reach plays already handed to the mixer.
    if (mute || !IsActiveAndEnabled())
        return;
    Scene& scene = GetScene();
    auto* mixer = scene.GetService<AudioMixer>();
    auto* clips = scene.GetService<ClipLibrary>();
    if (mixer == nullptr || clips == nullptr)
        return;
    const AudioClip* c = clips->Find(asset.synth);
    if (c == nullptr)
        return;  // the scene check names unknown clips
    mixer->Play(*c, pitch, gain);
}

}  // namespace engine
