#pragma once
// An animation clip: a name, a length in seconds, a wrap mode and a sampler that gives the
// pose at a time. A pose is a list of local transforms by bone path ("Bip01/Pelvis/Spine"),
// relative to the object that plays the clip. Clips are shared between players.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace vx {

// Once: plays to the end, then the state stops and rewinds. Loop: starts over.
// ClampForever: holds the last pose until stopped (counts as complete for queued clips).
enum class AnimationWrapMode { Once, Loop, ClampForever };

struct BonePose {
    std::string path;
    Vec3 localPosition;
    Quat localRotation;
};
using Pose = std::vector<BonePose>;

// time is in [0, length]; the player applies the wrap mode before sampling.
using PoseSampler = std::function<Pose(float time)>;

struct AnimationClip {
    std::string name;
    float length = 1;
    AnimationWrapMode wrapMode = AnimationWrapMode::Loop;
    PoseSampler sampler;
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

inline AnimationClipPtr makeClip(std::string name, float length, AnimationWrapMode wrapMode, PoseSampler sampler) {
    return std::make_shared<const AnimationClip>(AnimationClip{std::move(name), length, wrapMode, std::move(sampler)});
}

}  // namespace vx
