/*
 * Checks how colliders attach to bodies, how they follow objects that are moved or respawned, and
 * how a joint holds a limb. Tests build objects in a PhysicsTestScene, run simulated time through
 * its world and compare the resting positions with values worked out from box sizes. Collider and
 * body counts are read from the PhysicsSystem directly after a change, with no frame between.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterJoint.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace vx::test {
namespace {

TEST(BoxCollider, ChildColliderShapesItsParentsBody) {
    PhysicsTestScene s;
    s.floor();
    SceneObject& root = s.w->createObject("Enemy");
    root.localPosition = {0, 3, 0};
    SceneObject& leg = s.w->createObject("Leg", &root);
    leg.localPosition = {0, -1, 0};
    s.w->build([&] {
        root.addComponent<Rigidbody>();
        leg.addComponent<BoxCollider>();
    });
    // Only the floor counts as static; the leg's collider belongs to the body on its parent.
    EXPECT_EQ(s.physics.staticColliderCount(), 1);
    // The root starts at 3 and the leg at 2, so the leg's unit box has its bottom at 1.5. It falls
    // that far, which leaves the root at 1.5.
    s.w.runFor(3);
    // The leg's box (1 below the root) lands on the floor.
    EXPECT_NEAR(root.position().y, 1.5f, 0.05f);
}

TEST(BoxCollider, ColliderAddedBeforeItsBodyStopsBeingStatic) {
    PhysicsTestScene s;
    SceneObject& o = s.w->createObject("Late");
    o.localPosition = {0, 5, 0};
    // With no Rigidbody yet, the collider registers as static. Adding the body has to take it out
    // of the static set, or the object would stay hanging at 5.
    o.addComponent<BoxCollider>();
    EXPECT_EQ(s.physics.staticColliderCount(), 1);
    o.addComponent<Rigidbody>();
    EXPECT_EQ(s.physics.staticColliderCount(), 0);
    s.w.runFor(0.5);
    EXPECT_LT(o.position().y, 4.5f);
}

TEST(BoxCollider, MovedStaticColliderCarriesBodiesWhereItIs) {
    PhysicsTestScene s;
    SceneObject& floor = s.floor();
    // The floor is 1 thick, so a centre at -10.5 puts its top at -10 and the unit cube rests at
    // -9.5. A collider left at the place where it was created would stop the cube at 0.5.
    floor.localPosition = {0, -10.5f, 0};  // moved before the first step
    Rigidbody& body = s.cube({0, 1, 0});
    s.w.runFor(3);
    EXPECT_NEAR(body.object().position().y, -9.5f, 0.05f);
}

TEST(BoxCollider, RespawnedObjectsCollideWhereTheyAreNow) {
    PhysicsTestScene s;
    SceneObject& floor = s.floor();
    Rigidbody& body = s.cube({0, 1, 0});
    SceneObject& cube = body.object();
    s.w.runFor(2);
    ASSERT_NEAR(cube.position().y, 0.5f, 0.05f);

    // Despawned to the pool, moved and resized there, then spawned again.
    floor.setActive(false);
    // Both counts must drop at once, before a frame runs, so that pooled objects cannot be hit
    // while they are inactive.
    cube.setActive(false);
    EXPECT_EQ(s.physics.staticColliderCount(), 0);
    EXPECT_EQ(s.physics.bodyCount(), 0);
    s.w.runFrames(3);
    floor.localPosition = {0, 2.5f, 0};  // top at 3
    cube.localPosition = {0, 6, 0};
    // At double scale the cube's half height is 1, so on a floor top of 3 it rests at 4. With the
    // old size it would settle at 3.5.
    cube.localScale = {2, 2, 2};
    floor.setActive(true);
    cube.setActive(true);
    EXPECT_EQ(s.physics.staticColliderCount(), 1);
    EXPECT_EQ(s.physics.bodyCount(), 1);
    s.w.runFor(2);
    EXPECT_NEAR(cube.position().y, 4.0f, 0.05f);

    // Once more without changes: it rests where it is spawned.
    cube.setActive(false);
    s.w.runFrames(3);
    cube.setActive(true);
    s.w.runFor(1);
    EXPECT_NEAR(cube.position().y, 4.0f, 0.05f);
}

// The limb's origin is at 4 and its joint point 0.5 above it, so the joint sits at 4.5, the
// underside of the anchor cube. The anchor is kinematic so that it stays at 5 under the limb's
// weight.
TEST(CharacterJoint, HoldsAHangingBodyAtItsAnchor) {
    PhysicsTestScene s;
    Rigidbody& anchor = s.cube({0, 5, 0});
    anchor.setKinematic(true);
    SceneObject& limb = s.w->createObject("Limb");
    limb.localPosition = {0, 4, 0};
    s.w->build([&] {
        limb.addComponent<Rigidbody>();
        limb.addComponent<BoxCollider>(Vec3{0, -0.5f, 0}, Vec3{0.2f, 1, 0.2f});
        limb.addComponent<CharacterJoint>(ref(anchor), Vec3{0, 0.5f, 0});
    });
    // A sideways push makes the limb swing, so the joint has to hold against more than its weight.
    limb.getComponent<Rigidbody>()->setVelocity({2, 0, 0});
    s.w.runFor(2);
    const Vec3 jointPoint = limb.transformPoint({0, 0.5f, 0});
    EXPECT_NEAR(distance(jointPoint, {0, 4.5f, 0}), 0, 0.05f);
    EXPECT_GT(limb.position().y, 3.0f);
}

// The joint is made anew where the limb is spawned, so its point is expected at x = 0.5. A joint
// that kept its first offset from the anchor would pull the limb back to x = 0.
TEST(CharacterJoint, RespawnedLimbIsJoinedWhereItIsNow) {
    PhysicsTestScene s;
    Rigidbody& anchor = s.cube({0, 5, 0});
    anchor.setKinematic(true);
    SceneObject& limb = s.w->createObject("Limb");
    limb.localPosition = {0, 4, 0};
    s.w->build([&] {
        limb.addComponent<Rigidbody>();
        limb.addComponent<BoxCollider>(Vec3{0, -0.5f, 0}, Vec3{0.2f, 1, 0.2f});
        limb.addComponent<CharacterJoint>(ref(anchor), Vec3{0, 0.5f, 0});
    });
    s.w.runFor(0.5);
    limb.setActive(false);
    s.w.runFrames(3);
    limb.localPosition = {0.5f, 4, 0};  // joined half a unit further out than before
    limb.setActive(true);
    s.w.runFor(2);
    const Vec3 jointPoint = limb.transformPoint({0, 0.5f, 0});
    EXPECT_NEAR(distance(jointPoint, {0.5f, 4.5f, 0}), 0, 0.05f);
}

// Serves as the control for the joint tests: the limb starts at 3.5, where the hanging box has its
// centre, and with no joint and no floor it must drop more than 8.5 units.
TEST(CharacterJoint, WithoutAJointTheBodyFalls) {
    PhysicsTestScene s;
    Rigidbody& anchor = s.cube({0, 5, 0});
    anchor.setKinematic(true);
    Rigidbody& limb = s.cube({0, 3.5f, 0});
    s.w.runFor(2);
    EXPECT_LT(limb.object().position().y, -5.0f);
}

}  // namespace
}  // namespace vx::test
