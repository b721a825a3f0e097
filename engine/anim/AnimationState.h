#pragma once
// The playback state of one clip in an Animation player: read and set by name through
// Animation::operator[] (speed, time, weight, enabled, wrap mode).
#include <string>

#include "engine/anim/AnimationClip.h"

namespace vx {

class AnimationState {
public:
    AnimationState() = default;
    AnimationState(std::string name, AnimationClipPtr clip)
        : wrapMode(clip ? clip->wrapMode : AnimationWrapMode::Loop), name_(std::move(name)), clip_(std::move(clip)) {}

    float speed = 1;      // playback rate; 2 plays twice as fast, negative backwards
    float time = 0;       // seconds into the clip
    float weight = 0;     // blend weight; cross-fades move it towards 0 or 1
    bool enabled = false; // playing
    AnimationWrapMode wrapMode = AnimationWrapMode::Loop;

    const std::string& name() const { return name_; }
    const AnimationClipPtr& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length : 0; }
    // time / length: 1 at the end of the first pass (more when looped).
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
    void setNormalizedTime(float t) { time = t * length(); }

private:
    friend class Animation;
    std::string name_;
    AnimationClipPtr clip_;
    float fadeTarget_ = 0;     // weight a running fade moves to
    float fadeRate_ = 0;       // weight per second; 0 = no fade
    bool stopAfterFade_ = false;
};

}  // namespace vx
