#pragma once
// Procedural clips for the humanoid rig (HumanoidRig.h). Each takes the name to register the
// clip under, so one clip can be offered as several names ("slide" and "slide_fake").
#include <string>

#include "engine/anim/AnimationClip.h"

namespace vx {

AnimationClipPtr makeRunClip(std::string name = "run");                  // loop, 0.6 s stride
AnimationClipPtr makeJumpClip(std::string name = "jump");                // once, 0.8 s, knees tucked
AnimationClipPtr makeLowJumpClip(std::string name = "lowjump");          // once, 0.6 s, a short hop
AnimationClipPtr makeSlideClip(std::string name = "slide");              // clamp forever, leaning back
AnimationClipPtr makeAttackClip(std::string name = "attack");            // once, 0.5 s punch
AnimationClipPtr makePowerAttackClip(std::string name = "powerattack");  // once, 0.7 s two-arm swing
AnimationClipPtr makeDeathClip(std::string name = "death");              // clamp forever, falls backwards
AnimationClipPtr makeIdleClip(std::string name = "idle");                // loop, 2 s breathing

}  // namespace vx
