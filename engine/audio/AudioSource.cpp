/*
 * Turns component calls into AudioSystem voices and remembers their ids: one for the main clip, a
 * list for overlapping one-shots. Id 0 means no voice. Volume and position are read when a sound
 * starts; later changes to them are not passed on.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace vx {

void AudioSource::play() {
    auto* audio = world().system<AudioSystem>();
    if (!audio) return;
    if (voice_) audio->stop(voice_);
    // With no clip the system returns 0, so the old voice is stopped and none replaces it.
    voice_ = audio->play(clip, volume, loop, object().position());
}

void AudioSource::stop() {
    auto* audio = world().system<AudioSystem>();
    if (!audio) return;
    if (voice_) audio->stop(voice_);
    for (VoiceId id : oneShots_) audio->stop(id);
    voice_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    auto* audio = world().system<AudioSystem>();
    if (!audio) return false;
    if (voice_ && audio->isPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [audio](VoiceId id) { return audio->isPlaying(id); });
}

void AudioSource::playOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    auto* audio = world().system<AudioSystem>();
    if (!audio || !oneShot) return;
    // Drops ended ids first, or the list would grow with each shot until stop().
    std::erase_if(oneShots_, [audio](VoiceId id) { return !audio->isPlaying(id); });
    oneShots_.push_back(audio->play(oneShot, volume * volumeScale, false, object().position()));
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace vx
