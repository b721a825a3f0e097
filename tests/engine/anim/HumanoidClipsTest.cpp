/*
 * Checks the humanoid skeleton and the generated clips that pose it. The rig is a tree of named
 * child objects under a root, and a clip's sampler yields bone paths with local transforms, so the
 * tests look those paths up in the rig. Playing a clip through the Animation component must then
 * put the sampled pose on the same objects.
 */
#include "engine/anim/HumanoidClips.h"

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

TEST(HumanoidRig, BuildsEveryBoneOnce) {
    TestWorld w;
    SceneObject& root = w->createObject("Runner");
    buildHumanoidRig(root);
    // The second call must find the skeleton already there and add nothing, so the root keeps its
    // single child.
    buildHumanoidRig(root);
    EXPECT_EQ(root.childCount(), 1);
    for (const RigBone& bone : humanoidBones()) {
        SceneObject* made = root.findChild(bone.path);
        ASSERT_NE(made, nullptr) << bone.path;
        EXPECT_EQ(made->name(), boneName(bone.path));
    }
    // Feet on the ground, head about one unit up.
    EXPECT_NEAR(root.findChild(rig::kLeftCalf)->position().y - 0.24f, 0, 1e-4f);
    EXPECT_NEAR(root.findChild(rig::kHead)->position().y, 0.85f, 1e-4f);
}

TEST(HumanoidClips, EveryClipPosesOnlyRigBonesAndMovesThem) {
    const AnimationClipPtr clips[] = {makeRunClip(), makeJumpClip(), makeLowJumpClip(), makeSlideClip(),
                                      makeAttackClip(), makePowerAttackClip(), makeDeathClip(), makeIdleClip()};
    for (const AnimationClipPtr& clip : clips) {
        SCOPED_TRACE(clip->name);
        TestWorld w;
        SceneObject& root = w->createObject("Runner");
        buildHumanoidRig(root);
        Animation& animation = root.addComponent<Animation>();
        animation.addClip(clip);
        ASSERT_TRUE(animation.play(clip->name));
        Pose start, quarter;
        clip->sampler(0, start);
        // A looping clip may end in the pose it began with, so the start is compared with a point
        // a quarter of the way in.
        clip->sampler(clip->length * 0.25f, quarter);
        // Has to stop the test, since the loop below uses one index for both poses.
        ASSERT_EQ(start.size(), quarter.size());
        bool moves = false;
        for (size_t i = 0; i < start.size(); ++i) {
            EXPECT_NE(root.findChild(start[i].path), nullptr) << start[i].path;
            moves = moves || angle(start[i].localRotation, quarter[i].localRotation) > 1 ||
                    distance(start[i].localPosition, quarter[i].localPosition) > 0.001f;
        }
        EXPECT_TRUE(moves);
        // Advancing the component by the same quarter length must give the pose that was sampled
        // directly.
        animation.advance(clip->length * 0.25f);
        const Quat thigh = root.findChild(rig::kLeftThigh)->localRotation;
        for (const BonePose& b : quarter) {
            if (b.path == rig::kLeftThigh) {
                EXPECT_LT(angle(thigh, b.localRotation), 0.1f);
            }
        }
    }
}

TEST(HumanoidClips, NamesCanBeChosen) {
    // The argument replaces the clip's default name.
    EXPECT_EQ(makeSlideClip("slide_fake")->name, "slide_fake");
    EXPECT_EQ(makeRunClip()->name, "run");
    EXPECT_EQ(makeDeathClip()->wrapMode, AnimationWrapMode::ClampForever);
}

}  // namespace
}  // namespace vx::test
