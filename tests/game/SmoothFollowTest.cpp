/*
 * Checks how a SmoothFollow camera moves behind a runner, frame by frame and after it has settled.
 * FollowRig builds the camera and the runner; a test moves the runner or changes a field, advances
 * the world and compares the camera's pose with a value worked out by hand. Height and yaw each
 * close a fixed fraction of their gap per frame, so one-frame checks pin down the rate and long
 * runs pin down the goal. Further tests cover missing targets, a jump, a fallen body and a shake.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/SmoothFollow.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

// A camera following a runner stand-in: "character" gives yaw and height, "Cube" the anchor.
struct FollowRig {
    // Declared first because the references below are initialised from it.
    TestWorld w;
    SceneObject& camera = w->createObject("Main Camera");
    SmoothFollow& follow = camera.addComponent<SmoothFollow>();
    SceneObject& runner = w->createObject("runner");
    SceneObject& cube = w->createObject("Cube", &runner);
    SceneObject& character = w->createObject("character", &runner);

    FollowRig() {
        // The children sit at the runner's place, so the height goals are 0.7 + 5 = 5.7 while
        // running and 0.7 + 7 = 7.7 while sliding.
        runner.setPosition({0, 0.7f, 0});
        follow.target = ref(character);
        follow.targetCube = ref(cube);
    }
};

TEST(SmoothFollow, HoldsLowBehindTheAnchorWhileOffPlay) {
    FollowRig rig;
    rig.follow.offPlay = true;
    // One frame is enough, since off play the camera goes straight to its place without easing.
    rig.w.runFrames(1);
    Vec3 p = rig.camera.position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_NEAR(p.z, -10, 1e-4);
    Vec3 toAnchor = (rig.cube.position() - p).normalized();
    // A dot product of 1 between two unit vectors means that the camera looks exactly at the
    // anchor.
    EXPECT_NEAR(dot(rig.camera.forward(), toAnchor), 1, 1e-4);
}

TEST(SmoothFollow, EasesHeightTowardFiveAboveAndSevenWhileSliding) {
    FollowRig rig;
    rig.w.runFrames(1);
    float dt = 1.0f / 60.0f;
    // The first step closes the fraction 2 × dt of the gap from the start height 0.
    EXPECT_NEAR(rig.camera.position().y, 5.7f * 2 * dt, 1e-4);
    // Each frame leaves 29/30 of the gap, so after 600 frames practically nothing is left.
    rig.w.runFor(10);
    EXPECT_NEAR(rig.camera.position().y, 5.7f, 1e-3);

    // The goal stays raised while this is set: the camera is still at 7.7 ten seconds later.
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
    // Compared as an angle difference, because a yaw a hair below 0 may read as almost 360.
    EXPECT_NEAR(deltaAngle(rig.camera.eulerAngles().y, 0), 0, 1e-3);

    rig.character.setEulerAngles({0, 90, 0});
    rig.w.runFrames(1);
    float dt = 1.0f / 60.0f;
    // A twentieth of the gap per frame: 4.5° after the first, then 4.5 + 85.5 / 20 = 8.775° after
    // the second.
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
    // From 0 to 270 the short way is -90°, so the first step is -4.5°. Easing the plain numbers
    // would give +13.5° instead.
    EXPECT_NEAR(deltaAngle(0, rig.camera.eulerAngles().y), -90 * 3.0f / 60.0f, 1e-2);
}

TEST(SmoothFollow, StaysPutWithoutTargets) {
    FollowRig rig;
    rig.camera.setPosition({1, 2, 3});
    // Cleared before any frame has run, so the camera must still be exactly where it was put.
    rig.follow.target.reset();
    rig.w.runFrames(2);
    EXPECT_EQ(rig.camera.position(), (Vec3{1, 2, 3}));

    rig.follow.target = ref(rig.character);
    rig.w->destroy(&rig.cube);
    rig.w.runFrames(1);  // destroys take effect at the end of the frame
    // Placed again because the camera could still follow the cube during the frame in which it was
    // destroyed.
    rig.camera.setPosition({1, 2, 3});
    rig.w.runFrames(2);
    EXPECT_EQ(rig.camera.position(), (Vec3{1, 2, 3}));
}

// The pitch of the camera's view, in degrees below the horizon.
float pitchDown(const SceneObject& camera) { return std::asin(-camera.forward().y) * 180 / 3.14159265f; }

// Raises the runner by 0.47 at once and compares the tilt after one frame with the tilt that would
// look straight at the anchor. The view must make less than a quarter of that change, yet be on
// the anchor again 1.5 seconds later.
TEST(SmoothFollow, ATakeOffTiltsTheViewOverAFractionOfASecondInsteadOfInOneFrame) {
    FollowRig rig;
    rig.w.runFor(5);
    const float before = pitchDown(rig.camera);
    rig.runner.setPosition({0, 0.7f + 0.47f, 0});  // the first frame of a jump
    rig.w.runFrames(1);
    // Looking straight at the raised anchor would take the whole change at once.
    Vec3 toAnchor = (rig.cube.position() - rig.camera.position()).normalized();
    const float snapped = std::asin(-toAnchor.y) * 180 / 3.14159265f;
    // The comparison is strict, so the test also fails if the jump would not have changed the
    // pitch at all.
    EXPECT_LT(std::fabs(pitchDown(rig.camera) - before), 0.25f * std::fabs(snapped - before));
    rig.w.runFor(1.5f);
    toAnchor = (rig.cube.position() - rig.camera.position()).normalized();
    EXPECT_NEAR(dot(rig.camera.forward(), toAnchor), 1, 1e-4);
}

TEST(SmoothFollow, WatchesAFallenRunnerUntilToldToFollowAgain) {
    FollowRig rig;
    rig.w.runFor(3);
    // Taken before the fall, as the reference for the lowest height the camera may reach.
    const float startHeight = rig.camera.position().y;
    SceneObject& body = rig.w->createObject("Bip01");
    body.setPosition({0.5f, 0.7f, 1});
    rig.follow.watchFallen(ref(body));
    // It falls through a gap, far below the track.
    for (int i = 0; i < 120; ++i) {
        // Over 120 frames the body drops 30 units, to about -29.3, and drifts 1.2 forward. The
        // limit is checked on every frame, so a brief dip below it is caught as well.
        body.setPosition(body.position() + Vec3{0, -0.25f, 0.01f});
        rig.w.runFrames(1);
        EXPECT_GE(rig.camera.position().y, startHeight - rig.follow.fallenDrop - 1e-3f);
    }
    Vec3 toBody = (body.position() - rig.camera.position()).normalized();
    // Within about 8° of the body, which leaves room for the view to lag behind a moving target.
    EXPECT_GT(dot(rig.camera.forward(), toBody), 0.99f);
    // Close above the hole, looking down it.
    EXPECT_LT(std::hypot(rig.camera.position().x - body.position().x, rig.camera.position().z - body.position().z), 1.0f);

    rig.follow.stopWatching();
    rig.w.runFor(5);
    // The runner has not moved, so the camera has to return to the usual place behind it.
    EXPECT_NEAR(rig.camera.position().z, -10, 1e-2);
    EXPECT_NEAR(rig.camera.position().y, 5.7f, 1e-2);
}

TEST(SmoothFollow, AShakeDiesAwayAndLeavesThePathAsItWas) {
    // Two equal rigs run for the same number of frames, and the shake is the only difference
    // between them.
    FollowRig still, shaken;
    still.w.runFor(1);
    shaken.w.runFor(1);
    shaken.follow.shake(0.4f, 0.5f);
    shaken.w.runFrames(3);
    still.w.runFrames(3);
    EXPECT_GT(distance(shaken.camera.position(), still.camera.position()), 0.01f);
    // The shake has now had 0.55 seconds, a little more than its 0.5. Had it leaked into the eased
    // height or yaw, part of it would still separate the two cameras here.
    shaken.w.runFor(0.5f);
    still.w.runFor(0.5f);
    EXPECT_LT(distance(shaken.camera.position(), still.camera.position()), 1e-4f);
}

}  // namespace
}  // namespace vx::test
