/*
 * Exercises Rigidbody through a PhysicsTestScene: falling and resting, constraints, sleep, forces,
 * mass, kinematic intervals and leaving the simulation. Most tests switch one property, let time
 * pass and compare position or velocity with a value worked out by hand. Time passes in two ways:
 * the world's runFor and runFrames go through frames, while physics.step() runs a single fixed
 * step. Gravity is turned off where it would blur the expected number.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace vx::test {
namespace {

TEST(Rigidbody, FallsAndComesToRestOnABox) {
    PhysicsTestScene s;
    s.floor();
    Rigidbody& body = s.cube({0, 3, 0});
    s.w.runFor(3);
    // The unit cube's half height is 0.5 and the floor's top is at 0, so its centre comes to rest
    // at 0.5.
    EXPECT_NEAR(body.object().position().y, 0.5f, 0.05f);
    EXPECT_LT(body.velocity().length(), 0.05f);
    EXPECT_NEAR(body.object().position().x, 0, 0.01f);
}

TEST(Rigidbody, FreezeAllHoldsAgainstAForceUntilReleased) {
    PhysicsTestScene s;
    Rigidbody& body = s.cube({0, 5, 0});
    body.setConstraints(RigidbodyConstraints::FreezeAll);
    for (int i = 0; i < 30; ++i) {
        // The force is added again for each frame because it does not last beyond a step. Position
        // and velocity are then compared exactly: a frozen body may not drift even slightly, nor
        // store up speed for its release.
        body.addForce({100, 0, 0});
        s.w.runFrames(1);
    }
    EXPECT_EQ(body.object().position(), (Vec3{0, 5, 0}));
    EXPECT_EQ(body.velocity(), Vec3{});

    body.setConstraints(RigidbodyConstraints::None);
    for (int i = 0; i < 30; ++i) {
        body.addForce({100, 0, 0});
        s.w.runFrames(1);
    }
    EXPECT_GT(body.object().position().x, 1.0f);
    EXPECT_LT(body.object().position().y, 4.0f);
}

TEST(Rigidbody, FrozenAxisStaysWhileOthersMove) {
    PhysicsTestScene s;
    Rigidbody& body = s.cube({0, 5, 0});
    body.setConstraints(RigidbodyConstraints::FreezePositionY);
    // At 2 units a second the body covers about 1 unit along z in half a second, while gravity
    // keeps pulling on the frozen y axis.
    body.addForce({0, 0, 2}, ForceMode::VelocityChange);
    s.w.runFor(0.5);
    EXPECT_FLOAT_EQ(body.object().position().y, 5);
    EXPECT_GT(body.object().position().z, 0.5f);
}

TEST(Rigidbody, GravityOffFloatsAndWorldGravityIsSettable) {
    PhysicsTestScene s;
    Rigidbody& floating = s.cube({0, 5, 5});
    floating.setUseGravity(false);
    Rigidbody& falling = s.cube({3, 5, 0});
    // Gravity now points along -x, so the falling cube moves sideways. Its unchanged y shows that
    // the downward pull is replaced, not added to.
    s.physics.setGravity({-9.81f, 0, 0});
    s.w.runFor(1);
    EXPECT_EQ(floating.object().position(), (Vec3{0, 5, 5}));
    EXPECT_LT(falling.object().position().x, -1.0f);
    EXPECT_FLOAT_EQ(falling.object().position().y, 5);
}

// Gravity stays on throughout, so sleep alone keeps the body in the air. The three frames at the
// start give it real motion, which makes the held position differ from where it was created.
TEST(Rigidbody, SleepingBodyWithZeroVelocityStaysPutUntilWoken) {
    PhysicsTestScene s;
    Rigidbody& body = s.cube({0, 5, 0});
    body.setVelocity({5, 0, 0});
    s.w.runFrames(3);
    const Vec3 held = body.object().position();
    body.setVelocity({});
    body.setAngularVelocity({});
    body.sleep();
    s.w.runFor(1);
    EXPECT_TRUE(body.isSleeping());
    EXPECT_EQ(body.object().position(), held);
    EXPECT_EQ(body.velocity(), Vec3{});

    body.wakeUp();
    s.w.runFor(0.5);
    EXPECT_FALSE(body.isSleeping());
    EXPECT_LT(body.object().position().y, held.y - 0.5f);
}

// Runs through a long reset before pooling. The velocities are cleared before the kinematic
// switch, since a kinematic interval gives back the motion held before it, as
// KinematicIntervalKeepsTheMotionForLater shows; leftover speed would return with
// setKinematic(false).
TEST(Rigidbody, ResetSequenceLeavesABodyAtRestAfterRespawn) {
    PhysicsTestScene s;
    Rigidbody& body = s.cube({0, 5, 0});
    body.addForce({0, 0, 300});
    s.w.runFor(0.3);
    body.setConstraints(RigidbodyConstraints::FreezeAll);
    body.setUseGravity(false);
    body.setKinematic(false);
    body.setVelocity({});
    body.setAngularVelocity({});
    body.sleep();
    body.setKinematic(true);
    body.setKinematic(false);
    body.setUseGravity(true);
    body.setConstraints(RigidbodyConstraints::None);
    body.object().setActive(false);  // despawned to the pool
    s.w.runFrames(2);
    body.object().localPosition = {0, 1, 0};
    body.object().setActive(true);  // spawned again
    EXPECT_EQ(body.velocity(), Vec3{});
    EXPECT_EQ(body.angularVelocity(), Vec3{});
    s.w.runFrames(1);
    // A single step of 0.02 s under a gravity of 9.81 drops the body by about 0.004, which the
    // 0.01 margin allows. Speed kept from before the reset would soon exceed it.
    EXPECT_GT(body.object().position().y, 0.99f);
}

// One row of the force table. For a push of 1 on mass 2, Impulse gives 1 / 2 = 0.5 and Force gives
// that times the step length; VelocityChange and Acceleration leave the mass out and give 1 and 1
// times the step length.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedVelocity;  // after one fixed step, for (1, 0, 0) on mass 2
};

TEST(Rigidbody, ForceModesScaleByMassAndStep) {
    const ForceCase cases[] = {
        {"impulse", ForceMode::Impulse, 0.5f},
        {"velocity change", ForceMode::VelocityChange, 1.0f},
        {"force", ForceMode::Force, 0.5f * PhysicsSystem::kFixedStep},
        {"acceleration", ForceMode::Acceleration, PhysicsSystem::kFixedStep},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case keeps the velocity of one mode out of the next.
        PhysicsTestScene s;
        Rigidbody& body = s.cube({0, 5, 0}, 2);
        body.setUseGravity(false);
        body.addForce({1, 0, 0}, c.mode);
        // Stepping the system directly runs exactly one fixed step, which a frame does not
        // promise: frames and steps have different lengths.
        s.physics.step();
        EXPECT_NEAR(body.velocity().x, c.expectedVelocity, 1e-5f);
        // A force acts for one step only; the velocity it gave stays.
        s.physics.step();
        EXPECT_NEAR(body.velocity().x, c.expectedVelocity, 1e-5f);
    }
}

TEST(Rigidbody, ImpulseChangesVelocityAtOnce) {
    PhysicsTestScene s;
    Rigidbody& body = s.cube({0, 5, 0}, 2);
    // No step runs before the velocity is read, so the impulse must act inside addForce itself,
    // giving 1 / 2 = 0.5.
    body.addForce({1, 0, 0}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(body.velocity().x, 0.5f);
}

TEST(Rigidbody, RelativeTorqueTurnsAboutTheBodysOwnAxis) {
    PhysicsTestScene s;
    Rigidbody& body = s.cube({0, 5, 0});
    body.setUseGravity(false);
    // After a quarter turn about y, the body's own x axis lies along the world's z axis. A torque
    // taken in world axes would make the dot product about 0 instead of 1. A cube resists turning
    // equally about its axes, so the spin points the same way as the torque.
    body.object().setEulerAngles({0, 90, 0});
    s.physics.step();
    body.addRelativeTorque({1, 0, 0}, ForceMode::Impulse);
    const Vec3 spin = body.angularVelocity().normalized();
    const Vec3 ownX = body.object().right();
    EXPECT_NEAR(dot(spin, ownX), 1.0f, 1e-3f);
}

TEST(Rigidbody, DensityTimesColliderVolumeGivesMass) {
    PhysicsTestScene s;
    SceneObject& o = s.w->createObject("Piece");
    // The object's scale counts towards the volume: (2 × 1) × (1 × 0.5) × (1 × 3) = 3, which at
    // density 1 is the mass. Without the scale it would be 1.5.
    o.localScale = {2, 1, 1};
    o.addComponent<BoxCollider>(Vec3{}, Vec3{1, 0.5f, 3});
    Rigidbody& body = o.addComponent<Rigidbody>();
    body.setDensity(1);
    EXPECT_FLOAT_EQ(body.mass(), 3);
}

TEST(Rigidbody, FixedStepsAreCappedPerFrame) {
    TestWorldOptions slow;
    slow.step = 0.2;  // ten fixed steps due per frame
    PhysicsTestScene s(slow);
    Rigidbody& body = s.cube({0, 5, 0});
    body.setUseGravity(false);
    // At 1 unit a second the distance covered equals the simulated time, so the position shows how
    // many steps the frame really ran: the cap, not the ten that were due.
    body.setVelocity({1, 0, 0});
    s.w.runFrames(1);
    EXPECT_NEAR(body.object().position().x, PhysicsSystem::kMaxStepsPerFrame * PhysicsSystem::kFixedStep, 1e-4f);
}

TEST(Rigidbody, FiftyStepsASecondAtSixtyFrames) {
    PhysicsTestScene s;
    Rigidbody& body = s.cube({0, 5, 0});
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});
    // 120 frames make 2 seconds, or 100 steps of 0.02 s. The tolerance is one step, as the last
    // one may fall on either side of the final frame.
    s.w.runFrames(120);
    EXPECT_NEAR(body.object().position().x, 2.0f, PhysicsSystem::kFixedStep + 1e-4f);
}

TEST(Rigidbody, MovingTheObjectTeleportsTheBody) {
    PhysicsTestScene s;
    Rigidbody& body = s.cube({0, 5, 0});
    body.setUseGravity(false);
    s.w.runFrames(2);
    // The body has already been simulated at its old place. The new position must win over the
    // body's own, or the object would be put back at (0, 5, 0).
    body.object().setPosition({7, 1, 2});
    s.w.runFrames(2);
    EXPECT_NEAR(distance(body.object().position(), {7, 1, 2}), 0, 1e-3f);
}

TEST(Rigidbody, KinematicBodyFollowsItsObjectAndCarriesNoGravity) {
    PhysicsTestScene s;
    Rigidbody& body = s.cube({0, 5, 0});
    body.setKinematic(true);
    s.w.runFor(0.5);
    EXPECT_EQ(body.object().position(), (Vec3{0, 5, 0}));
    // Even a large impulse may not move a kinematic body, so the position is again compared
    // exactly.
    body.addForce({0, 1000, 0}, ForceMode::Impulse);
    s.w.runFor(0.5);
    EXPECT_EQ(body.object().position(), (Vec3{0, 5, 0}));
}

TEST(Rigidbody, KinematicIntervalKeepsTheMotionForLater) {
    PhysicsTestScene s;
    Rigidbody& body = s.cube({0, 5, 0});
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});
    body.setKinematic(true);
    s.w.runFor(0.2);
    body.setKinematic(false);
    // The velocity set before the interval is handed back when it ends, although the body did not
    // move by it in between.
    EXPECT_FLOAT_EQ(body.velocity().x, 1);
}

// Activation changes the count at once, with no frame between. After destroy a frame is run before
// the count is read.
TEST(Rigidbody, BodiesLeaveTheSimulationWithTheirObjects) {
    PhysicsTestScene s;
    s.floor();
    Rigidbody& a = s.cube({0, 5, 0});
    s.cube({3, 5, 0});
    EXPECT_EQ(s.physics.bodyCount(), 2);
    EXPECT_EQ(s.physics.staticColliderCount(), 1);
    a.object().setActive(false);
    EXPECT_EQ(s.physics.bodyCount(), 1);
    a.object().setActive(true);
    EXPECT_EQ(s.physics.bodyCount(), 2);
    s.w->destroy(&a.object());
    s.w.runFrames(1);
    EXPECT_EQ(s.physics.bodyCount(), 1);
}

// The world has no PhysicsSystem here. Mass and impulse still work on the stored values (1 / 2 =
// 0.5), but nothing moves the object: that speed would have carried it 0.25 units in half a
// second.
TEST(Rigidbody, WithoutASystemKeepsItsValuesAndLogsNothing) {
    TestWorld w;
    SceneObject& o = w->createObject("Loose");
    o.localPosition = {0, 5, 0};
    Rigidbody& body = o.addComponent<Rigidbody>();
    o.addComponent<BoxCollider>();
    body.setMass(2);
    body.addForce({1, 0, 0}, ForceMode::Impulse);
    w.runFor(0.5);
    EXPECT_FALSE(body.isSimulated());
    EXPECT_EQ(o.position(), (Vec3{0, 5, 0}));
    EXPECT_FLOAT_EQ(body.velocity().x, 0.5f);
    EXPECT_TRUE(w.log().entries().empty());
}

}  // namespace
}  // namespace vx::test
