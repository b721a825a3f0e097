#pragma once
// An animation clip: a name, a length in seconds, a wrap mode and a sampler that gives the
// pose at a time. A pose is a list of local transforms by bone path ("Bip01/Pelvis/Spine"),
// relative to the object that plays the clip. Clips are shared between players.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

// time is in [0, length]; the player applies the wrap mode before sampling. The sampler writes
// the pose into out, which holds whatever pose it held before: overwriting it in place lets a
// player reuse one buffer every frame without allocating.
using PoseSampler = std::function<void(float time, Pose& out)>;

// Sets bone i of out, growing it when needed; the path's storage is reused when it fits.
inline void setBonePose(Pose& out, size_t i, std::string_view path, Vec3 position, Quat rotation) {
    if (i >= out.size()) out.resize(i + 1);
    BonePose& b = out[i];
    b.path.assign(path);
    b.localPosition = position;
    b.localRotation = rotation;
}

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
