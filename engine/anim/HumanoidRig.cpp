/*
 * Holds the rig's bone table and creates scene objects from it. buildHumanoidRig() walks the table
 * once and finds each bone's parent by cutting the last name off its path. It therefore relies on
 * the table's order: a parent has to exist before its children are reached.
 */
#include "engine/anim/HumanoidRig.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace vx {

// The offsets put the feet on the root's origin: pelvis 0.5, thigh -0.02, calf -0.24 and the
// calf's own length of 0.24 sum to 0. A change to one needs a matching change in another.
const std::array<RigBone, 12>& humanoidBones() {
    static const std::array<RigBone, 12> bones{{
        {rig::kRoot, {0, 0, 0}, {0, 0, 0}, false},
        {rig::kPelvis, {0, 0.5f, 0}, {0.2f, 0.1f, 0.12f}, false},
        {rig::kSpine, {0, 0.05f, 0}, {0.24f, 0.3f, 0.14f}, false},
        {rig::kHead, {0, 0.3f, 0}, {0.14f, 0.16f, 0.14f}, false},
        {rig::kLeftUpperArm, {-0.15f, 0.27f, 0}, {0.07f, 0.2f, 0.07f}, true},
        {rig::kLeftForearm, {0, -0.2f, 0}, {0.06f, 0.2f, 0.06f}, true},
        {rig::kRightUpperArm, {0.15f, 0.27f, 0}, {0.07f, 0.2f, 0.07f}, true},
        {rig::kRightForearm, {0, -0.2f, 0}, {0.06f, 0.2f, 0.06f}, true},
        {rig::kLeftThigh, {-0.07f, -0.02f, 0}, {0.09f, 0.24f, 0.09f}, true},
        {rig::kLeftCalf, {0, -0.24f, 0}, {0.08f, 0.24f, 0.08f}, true},
        {rig::kRightThigh, {0.07f, -0.02f, 0}, {0.09f, 0.24f, 0.09f}, true},
        {rig::kRightCalf, {0, -0.24f, 0}, {0.08f, 0.24f, 0.08f}, true},
    }};
    return bones;
}

std::string_view boneName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void buildHumanoidRig(SceneObject& root) {
    for (const RigBone& bone : humanoidBones()) {
        // A bone that is already there keeps its current position; it is not put back to rest.
        if (root.findChild(bone.path)) continue;
        const size_t slash = bone.path.rfind('/');
        SceneObject* parent = slash == std::string_view::npos ? &root : root.findChild(bone.path.substr(0, slash));
        SceneObject& made = root.world().createObject(std::string(boneName(bone.path)), parent);
        made.localPosition = bone.restPosition;
    }
}

}  // namespace vx
