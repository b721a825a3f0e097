#pragma once
// A sound source on a scene object: its clip, volume and loop flag; play() starts the clip
// (restarting it if it plays), playOneShot() adds a sound that overlaps. Disabling or
// destroying the source stops its sounds. Without an AudioSystem nothing plays.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Voice.h"
#include "engine/core/Component.h"

namespace vx {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;  // play the clip when enabled

    void play();
    void stop();
    // True while the clip or a one-shot of this source is sounding (or paused mid-way).
    bool isPlaying() const;
    void playOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);

    void onEnable() override;
    void onDisable() override;

private:
    VoiceId voice_ = 0;
    std::vector<VoiceId> oneShots_;
};

}  // namespace vx
