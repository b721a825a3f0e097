#include <gtest/gtest.h>

#include "game/SmoothFollow.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

// A camera following a runner stand-in: "character" gives yaw and height, "Cube" the anchor.
struct FollowRig {
    TestWorld w;
    SceneObject& camera = w->createObject("Main Camera");
    SmoothFollow& follow = camera.addComponent<SmoothFollow>();
    SceneObject& runner = w->createObject("runner");
    SceneObject& cube = w->createObject("Cube", &runner);
    SceneObject& character = w->createObject("character", &runner);

    FollowRig() {
        runner.setPosition({0, 0.7f, 0});
        follow.target = ref(character);
        follow.targetCube = ref(cube);
    }
};

TEST(SmoothFollow, HoldsLowBehindTheAnchorWhileOffPlay) {
    FollowRig rig;
    rig.follow.offPlay = true;
    rig.w.runFrames(1);
    Vec3 p = rig.camera.position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_NEAR(p.z, -10, 1e-4);
    Vec3 toAnchor = (rig.cube.position() - p).normalized();
    EXPECT_NEAR(dot(rig.camera.forward(), toAnchor), 1, 1e-4);
}

TEST(SmoothFollow, EasesHeightTowardFiveAboveAndSevenWhileSliding) {
    FollowRig rig;
    rig.w.runFrames(1);
    float dt = 1.0f / 60.0f;
    // The first step closes the fraction 2 × dt of the gap from the start height 0.
    EXPECT_NEAR(rig.camera.position().y, 5.7f * 2 * dt, 1e-4);
    rig.w.runFor(10);
    EXPECT_NEAR(rig.camera.position().y, 5.7f, 1e-3);

    rig.follow.playSlideCamera = 0.5f;
    float before = rig.camera.position().y;
    rig.w.runFrames(1);
    EXPECT_NEAR(rig.camera.position().y, before + (7.7f - before) * 2 * dt, 1e-4);
    rig.w.runFor(10);
    EXPECT_NEAR(rig.camera.position().y, 7.7f, 1e-3);
}

TEST(SmoothFollow, TurnsTowardACornerWithoutSnapping) {
    FollowRig rig;
    rig.w.runFor(2);
    EXPECT_NEAR(deltaAngle(rig.camera.eulerAngles().y, 0), 0, 1e-3);

    rig.character.setEulerAngles({0, 90, 0});
    rig.w.runFrames(1);
    float dt = 1.0f / 60.0f;
    EXPECT_NEAR(rig.camera.eulerAngles().y, 90 * 3 * dt, 1e-2);
    rig.w.runFrames(1);
    EXPECT_NEAR(rig.camera.eulerAngles().y, 4.5f + (90 - 4.5f) * 3 * dt, 1e-2);
    rig.w.runFor(5);
    EXPECT_NEAR(rig.camera.eulerAngles().y, 90, 1e-2);
    // Facing east, the camera sits west of the anchor.
    EXPECT_NEAR(rig.camera.position().x, -10, 1e-2);
}

TEST(SmoothFollow, TakesTheShortWayRoundPastNorth) {
    FollowRig rig;
    rig.character.setEulerAngles({0, 270, 0});
    rig.w.runFrames(1);
    EXPECT_NEAR(deltaAngle(0, rig.camera.eulerAngles().y), -90 * 3.0f / 60.0f, 1e-2);
}

TEST(SmoothFollow, StaysPutWithoutTargets) {
    FollowRig rig;
    rig.camera.setPosition({1, 2, 3});
    rig.follow.target.reset();
    rig.w.runFrames(2);
    EXPECT_EQ(rig.camera.position(), (Vec3{1, 2, 3}));

    rig.follow.target = ref(rig.character);
    rig.w->destroy(&rig.cube);
    rig.w.runFrames(1);  // destroys take effect at the end of the frame
    rig.camera.setPosition({1, 2, 3});
    rig.w.runFrames(2);
    EXPECT_EQ(rig.camera.position(), (Vec3{1, 2, 3}));
}

}  // namespace
}  // namespace vx::test
