/*
 * Guards one list of voices with a mutex so that the frame and a device thread can share it.
 * Voices enter through start, move on through render or advance, and leave through stop or
 * removeFinished. A voice that has played out stays listed until then, so the queries test
 * finished() as well.
 */
#include "engine/audio/VoiceBank.h"

#include <algorithm>

namespace vx {

VoiceId VoiceBank::start(Voice voice) {
    std::lock_guard lock(mutex_);
    voice.id = nextId_++;
    voices_.push_back(std::move(voice));
    // Read while the lock is still held, since another thread could change the list afterwards.
    return voices_.back().id;
}

void VoiceBank::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

bool VoiceBank::isActive(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id && !v.finished(); });
}

int VoiceBank::activeCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished(); }));
}

void VoiceBank::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool VoiceBank::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void VoiceBank::render(std::span<float> out, OutputFormat format) {
    // mixVoices only adds, so the buffer must be zeroed first; when paused, these zeros are the
    // output.
    std::fill(out.begin(), out.end(), 0.0f);
    std::lock_guard lock(mutex_);
    if (!paused_) mixVoices(voices_, out, format);
}

void VoiceBank::advance(double seconds) {
    std::lock_guard lock(mutex_);
    if (!paused_) advanceVoices(voices_, seconds);
}

void VoiceBank::removeFinished() {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [](const Voice& v) { return v.finished(); });
}

}  // namespace vx
