/*
 * Owns the voice bank and the backend that plays it. play() starts voices; a device thread or,
 * with a silent backend, fixedUpdate() moves them on. The world-level helpers accept a world
 * without an AudioSystem: pausing does nothing, the query gives false and playing returns 0.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace vx {

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}

std::unique_ptr<AudioSystem> AudioSystem::withDevice(std::string* note) {
    auto system = std::make_unique<AudioSystem>();
    // The device is given bank_ itself, so the system must already be at its final heap address
    // when it opens.
    system->backend_ = openAudioBackend(system->bank_, note);
    return system;
}

AudioSystem::~AudioSystem() {
    // The device thread reads the bank: close it before the bank goes.
    backend_.reset();
}

VoiceId AudioSystem::play(AudioClipPtr clip, float volume, bool loop, Vec3 position) {
    if (!clip) return 0;
    Voice voice;
    voice.clip = std::move(clip);
    voice.volume = volume;
    voice.loop = loop;
    voice.position = position;
    return bank_.start(std::move(voice));
}

void AudioSystem::fixedUpdate(World& world) {
    // A device advances the voices itself; doing it here too would count the time twice.
    if (!backend_->drivesVoices()) bank_.advance(world.time().unscaledDeltaTime());
    bank_.removeFinished();
}

void setAudioPaused(World& world, bool paused) {
    if (auto* audio = world.system<AudioSystem>()) audio->setPaused(paused);
}

bool isAudioPaused(const World& world) {
    const auto* audio = world.system<AudioSystem>();
    return audio && audio->paused();
}

VoiceId playClipAtPoint(World& world, const AudioClipPtr& clip, Vec3 position, float volume) {
    auto* audio = world.system<AudioSystem>();
    return audio ? audio->play(clip, volume, false, position) : 0;
}

}  // namespace vx
