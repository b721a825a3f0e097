#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "tests/engine/render/SceneHelpers.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(CameraTest, APointStraightAheadProjectsToTheCentre) {
    test::TestWorld w;
    // Facing east (yaw 90) from (5, 2, 3): a point 10 further east is dead ahead.
    Camera& camera = test::addMainCamera(w.world(), {5, 2, 3}, Quat::euler(0, 90, 0));
    expectNear(camera.worldToViewportPoint({15, 2, 3}, 1.5f), {0.5f, 0.5f, 10});
    // North of it (left when facing east) and above it.
    Vec3 left = camera.worldToViewportPoint({15, 2, 6}, 1.5f);
    EXPECT_LT(left.x, 0.5f);
    EXPECT_NEAR(left.y, 0.5f, 1e-4);
    EXPECT_GT(camera.worldToViewportPoint({15, 5, 3}, 1.5f).y, 0.5f);
}

TEST(CameraTest, ProjectionPutsTheFieldOfViewEdgeAtTheScreenEdge) {
    test::TestWorld w;
    Camera& camera = test::addMainCamera(w.world());
    camera.fieldOfView = 90;
    // At 45 degrees up the point lies on the top edge; with aspect 2 at 45 degrees right it is
    // halfway to the right edge.
    EXPECT_NEAR(camera.worldToViewportPoint({0, 10, 10}, 2).y, 1, 1e-4);
    EXPECT_NEAR(camera.worldToViewportPoint({10, 0, 10}, 2).x, 0.75f, 1e-4);
}

TEST(CameraTest, ClipPlanesMapToTheDepthRange) {
    test::TestWorld w;
    Camera& camera = test::addMainCamera(w.world(), {0, 0, 0}, Quat::euler(0, 180, 0));
    camera.nearClipPlane = 1;
    camera.farClipPlane = 50;
    Mat4 vp = camera.projectionMatrix(1) * camera.viewMatrix();
    auto ndcDepth = [&](Vec3 p) {
        float z = vp.at(2, 0) * p.x + vp.at(2, 1) * p.y + vp.at(2, 2) * p.z + vp.at(2, 3);
        float wc = vp.at(3, 0) * p.x + vp.at(3, 1) * p.y + vp.at(3, 2) * p.z + vp.at(3, 3);
        return z / wc;
    };
    // Facing south: the near plane is 1 south, the far plane 50 south.
    EXPECT_NEAR(ndcDepth({0, 0, -1}), -1, 1e-4);
    EXPECT_NEAR(ndcDepth({0, 0, -50}), 1, 1e-4);
}

TEST(CameraTest, MainIsTheFirstEnabledCameraOnTheMainCameraObject) {
    test::TestWorld w;
    EXPECT_EQ(Camera::main(w.world()), nullptr);
    w->createObject("Other").addComponent<Camera>();
    EXPECT_EQ(Camera::main(w.world()), nullptr);

    SceneObject& o = w->createObject("Main Camera");
    Camera& off = o.addComponent<Camera>();
    off.setEnabled(false);
    EXPECT_EQ(Camera::main(w.world()), nullptr);
    Camera& on = o.addComponent<Camera>();
    EXPECT_EQ(Camera::main(w.world()), &on);
    o.setActive(false);
    EXPECT_EQ(Camera::main(w.world()), nullptr);
}

}  // namespace
}  // namespace vx
