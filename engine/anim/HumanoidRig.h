#pragma once
// The bone layout of our generated characters (runner, ragdoll, enemies). The art generator
// builds meshes on these bones, the ragdoll puts bodies on them, and the procedural clips
// animate them, so all three agree on the names. Paths are relative to the character's root
// object; the character stands 1 unit tall on its root's origin, facing +z (scale the root
// for other sizes). Bone names are unique, so a pose can also be copied by name alone.
#include <array>
#include <string_view>

#include "engine/math/Math.h"

namespace vx {

class SceneObject;

namespace rig {
inline constexpr std::string_view kRoot = "Bip01";
inline constexpr std::string_view kPelvis = "Bip01/Pelvis";
inline constexpr std::string_view kSpine = "Bip01/Pelvis/Spine";
inline constexpr std::string_view kHead = "Bip01/Pelvis/Spine/Head";
inline constexpr std::string_view kLeftUpperArm = "Bip01/Pelvis/Spine/L UpperArm";
inline constexpr std::string_view kLeftForearm = "Bip01/Pelvis/Spine/L UpperArm/L Forearm";
inline constexpr std::string_view kRightUpperArm = "Bip01/Pelvis/Spine/R UpperArm";
inline constexpr std::string_view kRightForearm = "Bip01/Pelvis/Spine/R UpperArm/R Forearm";
inline constexpr std::string_view kLeftThigh = "Bip01/Pelvis/L Thigh";
inline constexpr std::string_view kLeftCalf = "Bip01/Pelvis/L Thigh/L Calf";
inline constexpr std::string_view kRightThigh = "Bip01/Pelvis/R Thigh";
inline constexpr std::string_view kRightCalf = "Bip01/Pelvis/R Thigh/R Calf";
}  // namespace rig

struct RigBone {
    std::string_view path;
    Vec3 restPosition;  // local to the parent bone
    Vec3 size;          // extent of the limb's box (art and ragdoll colliders), centred at size.y / 2 below
                        // the bone for limbs that hang down, above it for the spine and head
    bool hangsDown;
};

// Parents come before their children.
const std::array<RigBone, 12>& humanoidBones();

// The last name of a path: "Bip01/Pelvis/L Thigh" -> "L Thigh".
std::string_view boneName(std::string_view path);

// Creates the bone objects under root at their rest pose (existing ones are reused).
void buildHumanoidRig(SceneObject& root);

}  // namespace vx
