#pragma once
// The runner, its ragdoll and the two enemy kinds, all built on the humanoid rig so that
// clips, pose copies and bodies agree on the bone names.
//
// Runner: root "Runner" with the animation player (clips "run", "jump", "lowjump", "slide",
// "slide_fake", "attack", "powerattack"), children "Cube" (the camera's anchor), "character"
// (the rig and its body) and the bonus effect holders "SpeedEffect" and "ShieldEffect", whose
// children start switched off.
// Ragdoll: root "Ragdoll" with a rigid body, box collider and joint on every bone; the body
// the game pushes is on "Bip01".
// Enemies: a standing body on the root (frozen in height and rotation until it is hit), the
// clips "idle" and "death", and a random vest and idle clip on start.
#include <string_view>
#include <vector>

#include "assets/models/ModelKit.h"
#include "engine/core/Prefab.h"

namespace vx::models {

inline constexpr std::string_view kSpeedEffectName = "SpeedEffect";
inline constexpr std::string_view kShieldEffectName = "ShieldEffect";
inline constexpr std::string_view kShieldSparklesName = "ShieldSparkles";
inline constexpr std::string_view kEnemyDeathClip = "death";

enum class EnemyKind { Brute, Skeleton };

Prefab makeRunner(const ModelKit& kit);
Prefab makeRagdoll(const ModelKit& kit);
Prefab makeEnemy(const ModelKit& kit, EnemyKind kind);

}  // namespace vx::models
