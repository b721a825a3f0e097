#pragma once
// The voices of a world, shared between the frame (start, stop, count) and an audio device
// thread (render). Every operation takes the bank's own lock, briefly.
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/Mixer.h"

namespace vx {

class VoiceBank {
public:
    VoiceId start(Voice voice);  // the voice's id is assigned here
    void stop(VoiceId id);
    bool isActive(VoiceId id) const;
    int activeCount() const;

    // While paused no voice advances and render() gives silence.
    void setPaused(bool paused);
    bool paused() const;

    // Fills out (overwriting it) with the mix and advances the voices; silence when paused.
    void render(std::span<float> out, OutputFormat format);
    void advance(double seconds);
    void removeFinished();

private:
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
};

}  // namespace vx
