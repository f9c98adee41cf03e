/*
 * Plays the board's sounds as one-shots on audio sources the game manager holds. Each sound method
 * does nothing while `audioActive` is off, and a source that is not set makes no sound. Knocks are
 * scaled by impact speed, while suction and counter ticks are limited by the time since the last
 * one, kept in `lastSuctionSoundTime` and `lastCounterTickTime`.
 */
#include <algorithm>

#include "game/GameManager.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Scene.h"

namespace magbeads {

namespace {
// Knocks start at this impact speed, silent, and grow to full volume at `audioMaxVelocity`.
constexpr float kKnockThresholdSpeed = 5;
constexpr float kKnockPitchSpread = 0.2f;
constexpr float kSuctionPitchSpread = 0.1f;

void PlayOnce(engine::AudioSource& source, float volume) {
    source.PlayOneShot(source.clip, volume);
}
}  // namespace

void GameManager::PlayAudioCollisionEvent(BeadCollisionTypes collisionType,
                                          float collisionVelocity) {
    if (!audioActive)
        return;
    engine::AudioSource* source = nullptr;
    bool varyPitch = false;
    switch (collisionType) {
        case BeadCollisionTypes::Wood:
            source = audioWoodHit.Get();
            varyPitch = true;
            break;
        case BeadCollisionTypes::Glass:
            source = audioGlassHit.Get();
            break;
        case BeadCollisionTypes::Metal:
            source = audioMetalHit.Get();
            break;
        case BeadCollisionTypes::Bead:
            source = audioBeadHit.Get();
            varyPitch = true;
            break;
    }
    if (source == nullptr)
        return;
    // Wood and bead knocks get a new pitch between 0.8 and 1.2 each time; glass and metal keep the
    // pitch their source has.
    if (varyPitch)
        source->pitch = 1 + GetScene().random.Range(-kKnockPitchSpread, kKnockPitchSpread);
    // With `audioMaxVelocity` at 25, an impact at 15 plays at (15 - 5) / 20 = 0.5, and one at 5 or
    // slower is silent. The zero test avoids a division by zero when the maximum equals the
    // threshold.
    const float span = audioMaxVelocity - kKnockThresholdSpeed;
    const float volume =
        span == 0 ? 0 : std::clamp((collisionVelocity - kKnockThresholdSpeed) / span, 0.0f, 1.0f);
    PlayOnce(*source, volume);
}

void GameManager::PlayAudioSuction() {
    if (!audioActive)
        return;
    const auto now = static_cast<float>(GetScene().time.time);
    if (!(now > lastSuctionSoundTime + minTimeBetweenSuctionSounds))
        return;
    if (engine::AudioSource* source = audioSuction.Get()) {
        source->pitch = 1 + GetScene().random.Range(-kSuctionPitchSpread, kSuctionPitchSpread);
        PlayOnce(*source, 1);
    }
    // Stamped only by calls that pass the time check, so refused calls do not lengthen the wait.
    lastSuctionSoundTime = now;
}

void GameManager::PlayAudioCounterTick() {
    if (!audioActive)
        return;
    const auto now = static_cast<float>(GetScene().time.time);
    if (!(now > lastCounterTickTime + minTimeBetweenCounterTickSounds))
        return;
    if (engine::AudioSource* source = audioCounterTick.Get())
        PlayOnce(*source, 1);
    lastCounterTickTime = now;
}

void GameManager::PlayAudioWin() {
    if (!audioActive)
        return;
    if (engine::AudioSource* source = audioWin.Get())
        PlayOnce(*source, 1);
}

void GameManager::PlayAudioCompartmentFull() {
    if (!audioActive)
        return;
    if (engine::AudioSource* source = audioCompartmentFull.Get())
        PlayOnce(*source, 1);
}

}  // namespace magbeads
