/*
 * Builds clips from formulas instead of stored keyframes. Each maker wraps a lambda that turns the
 * time into smooth curves, scales joint angles by them and hands the result to pose(), which
 * writes the whole rig into the caller's buffer. The samplers keep no state, so one clip can serve
 * several players at different times.
 */
#include "engine/anim/HumanoidClips.h"

#include <cmath>

#include "engine/anim/HumanoidRig.h"

namespace vx {
namespace {

// Joint angles of one pose, in degrees about the bone's local x axis (positive swings a
// hanging limb backwards and tips an upright one forwards), plus a few extras.
struct Joints {
    // Equals the pelvis rest height in humanoidBones(); clips that leave it alone rely on that, so
    // change both together.
    float pelvisHeight = 0.5f;
    float spine = 0, spineTwist = 0, head = 0;
    float leftUpperArm = 0, leftForearm = 0, rightUpperArm = 0, rightForearm = 0;
    float leftThigh = 0, leftCalf = 0, rightThigh = 0, rightCalf = 0;
};

void pose(const Joints& j, Pose& out) {
    const auto& bones = humanoidBones();
    // Resets every bone first, since out may hold another clip's pose: the root bone gets no angle
    // below and would keep the old one.
    for (size_t i = 0; i < bones.size(); ++i) setBonePose(out, i, bones[i].path, bones[i].restPosition, Quat::identity());
    out.resize(bones.size());
    auto set = [&out](std::string_view path, Quat rotation) {
        for (BonePose& b : out)
            if (b.path == path) b.localRotation = rotation;
    };
    for (BonePose& b : out)
        if (b.path == rig::kPelvis) b.localPosition.y = j.pelvisHeight;
    set(rig::kSpine, Quat::euler(j.spine, j.spineTwist, 0));
    set(rig::kHead, Quat::euler(j.head, 0, 0));
    set(rig::kLeftUpperArm, Quat::euler(j.leftUpperArm, 0, 0));
    set(rig::kLeftForearm, Quat::euler(j.leftForearm, 0, 0));
    set(rig::kRightUpperArm, Quat::euler(j.rightUpperArm, 0, 0));
    set(rig::kRightForearm, Quat::euler(j.rightForearm, 0, 0));
    set(rig::kLeftThigh, Quat::euler(j.leftThigh, 0, 0));
    set(rig::kLeftCalf, Quat::euler(j.leftCalf, 0, 0));
    set(rig::kRightThigh, Quat::euler(j.rightThigh, 0, 0));
    set(rig::kRightCalf, Quat::euler(j.rightCalf, 0, 0));
}

// 0 at the start and end of a clip, 1 in its middle.
float arch(float t, float length) { return std::sin(kPi * std::clamp(t / length, 0.0f, 1.0f)); }
// 0 at the start, 1 from `by` seconds on.
float ease(float t, float by) {
    // Smoothstep: the slope is 0 at both ends, so motion starts and stops softly; u = 0.25 gives
    // 0.0625 * 2.5, about 0.16. by must be above 0.
    const float u = std::clamp(t / by, 0.0f, 1.0f);
    return u * u * (3 - 2 * u);
}

}  // namespace

AnimationClipPtr makeRunClip(std::string name) {
    // constexpr lets the lambda use the value without capturing a local that is gone by the time
    // it runs.
    constexpr float kLength = 0.6f;
    return makeClip(std::move(name), kLength, AnimationWrapMode::Loop, [](float t, Pose& out) {
        // One full turn per clip makes the pose at 0.6 s equal the one at 0, so the loop has no
        // seam.
        const float phase = 2 * kPi * t / kLength;
        const float s = std::sin(phase);
        Joints j;
        // The absolute cosine peaks twice per stride: the body is highest (0.51) as the thighs
        // pass and lowest (0.48) at full swing.
        j.pelvisHeight = 0.48f + 0.03f * std::fabs(std::cos(phase));
        j.spine = 12;
        j.leftThigh = -40 * s;
        j.rightThigh = 40 * s;
        // A knee bends further only while its thigh is forward: at t = 0.15 s, s = 1 gives the
        // left thigh -40 and calf 60, the right thigh 40 and calf 25. Each arm swings against the
        // leg on its side.
        j.leftCalf = 25 + 35 * std::max(0.0f, s);
        j.rightCalf = 25 + 35 * std::max(0.0f, -s);
        j.leftUpperArm = 35 * s;
        j.rightUpperArm = -35 * s;
        j.leftForearm = j.rightForearm = -70;
        pose(j, out);
    });
}

AnimationClipPtr makeJumpClip(std::string name) {
    constexpr float kLength = 0.8f;
    return makeClip(std::move(name), kLength, AnimationWrapMode::Once, [](float t, Pose& out) {
        // Every angle scales with a, so the clip begins and ends at rest and tucks fully at 0.4 s
        // (thighs -70, calves 100).
        const float a = arch(t, kLength);
        Joints j;
        j.spine = 10 * a;
        j.leftThigh = j.rightThigh = -70 * a;
        j.leftCalf = j.rightCalf = 100 * a;
        j.leftUpperArm = j.rightUpperArm = -140 * a;
        j.leftForearm = j.rightForearm = -20 * a;
        pose(j, out);
    });
}

AnimationClipPtr makeLowJumpClip(std::string name) {
    constexpr float kLength = 0.6f;
    return makeClip(std::move(name), kLength, AnimationWrapMode::Once, [](float t, Pose& out) {
        const float a = arch(t, kLength);
        Joints j;
        j.spine = 15 * a;
        j.leftThigh = -50 * a;
        j.rightThigh = -20 * a;
        j.leftCalf = 60 * a;
        j.rightCalf = 80 * a;
        j.leftUpperArm = 40 * a;
        j.rightUpperArm = -60 * a;
        j.leftForearm = j.rightForearm = -50;
        pose(j, out);
    });
}

AnimationClipPtr makeSlideClip(std::string name) {
    constexpr float kLength = 0.3f;
    return makeClip(std::move(name), kLength, AnimationWrapMode::ClampForever, [](float t, Pose& out) {
        const float e = ease(t, kLength);
        Joints j;
        j.pelvisHeight = 0.5f - 0.3f * e;
        j.spine = -55 * e;
        // Counters part of the spine's lean: -55 + 30 leaves the head 25 degrees back.
        j.head = 30 * e;
        j.leftThigh = j.rightThigh = -80 * e;
        j.leftCalf = 10 * e;
        j.rightCalf = 60 * e;
        j.leftUpperArm = j.rightUpperArm = 40 * e;
        pose(j, out);
    });
}

AnimationClipPtr makeAttackClip(std::string name) {
    constexpr float kLength = 0.5f;
    return makeClip(std::move(name), kLength, AnimationWrapMode::Once, [](float t, Pose& out) {
        const float a = arch(t, kLength);
        Joints j;
        j.spine = 10;
        j.spineTwist = -25 * a;
        j.rightUpperArm = -90 * a;
        // Runs against the upper arm: bent 60 degrees at both ends, straight at 0.25 s when the
        // upper arm reaches -90.
        j.rightForearm = -60 * (1 - a);
        j.leftUpperArm = 20 * a;
        j.leftForearm = -70;
        j.leftThigh = -20 * a;
        j.rightThigh = 20 * a;
        j.leftCalf = j.rightCalf = 20;
        pose(j, out);
    });
}

AnimationClipPtr makePowerAttackClip(std::string name) {
    constexpr float kLength = 0.7f;
    return makeClip(std::move(name), kLength, AnimationWrapMode::Once, [](float t, Pose& out) {
        // Both arms go up over the first half and come down hard in the second.
        const float up = ease(t, kLength * 0.5f);
        // The clamp keeps this at 0 until 0.35 s; it reaches 1 at 0.56 s and holds. up stays 1
        // meanwhile, so the upper arms go to -170, then to -170 + 110 = -60.
        const float down = ease(t - kLength * 0.5f, kLength * 0.3f);
        Joints j;
        j.spine = -10 * up + 35 * down;
        j.leftUpperArm = j.rightUpperArm = -170 * up + 110 * down;
        j.leftForearm = j.rightForearm = -30 * up;
        j.leftThigh = -30 * down;
        j.rightThigh = 15 * down;
        j.leftCalf = j.rightCalf = 30 * down;
        pose(j, out);
    });
}

AnimationClipPtr makeDeathClip(std::string name) {
    constexpr float kLength = 1.0f;
    return makeClip(std::move(name), kLength, AnimationWrapMode::ClampForever, [](float t, Pose& out) {
        const float e = ease(t, kLength);
        Joints j;
        j.pelvisHeight = 0.5f - 0.4f * e;
        j.spine = -85 * e;
        j.head = -20 * e;
        j.leftThigh = j.rightThigh = -80 * e;
        j.leftUpperArm = -120 * e;
        j.rightUpperArm = -100 * e;
        pose(j, out);
    });
}

AnimationClipPtr makeIdleClip(std::string name) {
    constexpr float kLength = 2.0f;
    return makeClip(std::move(name), kLength, AnimationWrapMode::Loop, [](float t, Pose& out) {
        // Goes 0, 1, 0 at 0, 1 and 2 s, so the loop joins smoothly. The spine and head angles
        // below cancel, keeping the head level.
        const float breath = 0.5f - 0.5f * std::cos(2 * kPi * t / kLength);
        Joints j;
        j.pelvisHeight = 0.5f - 0.006f * breath;
        j.spine = 2 * breath;
        j.head = -2 * breath;
        j.leftUpperArm = j.rightUpperArm = 3 * breath;
        j.leftForearm = j.rightForearm = -10;
        pose(j, out);
    });
}

}  // namespace vx
