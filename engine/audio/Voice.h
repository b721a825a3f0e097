#pragma once
// One sound playing: a clip, where it is in the clip, how loud, and whether it loops.
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

namespace vx {

using VoiceId = uint64_t;

struct Voice {
    VoiceId id = 0;
    AudioClipPtr clip;
    double cursor = 0;  // seconds into the clip
    float volume = 1;
    bool loop = false;
    Vec3 position;      // where it sounds (play-at-point); kept for the listener's future use

    bool finished() const { return !clip || (!loop && cursor >= clip->length()); }
};

}  // namespace vx
