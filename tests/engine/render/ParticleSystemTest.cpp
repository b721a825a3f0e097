/*
 * Runs a particle system in a test world for simulated seconds and checks the number, speed and
 * direction of its particles, and the mesh built from them. The expected counts follow from
 * emission rate times elapsed time, limited by lifetime, duration and the particle cap. The mesh
 * test must call prepareForCamera before it looks at the drawn mesh, as the quads depend on where
 * the camera is.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/engine/render/SceneHelpers.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem& make() {
        SceneObject& o = w->createObject("sparks");
        o.localPosition = {0, 1, 0};
        ParticleSystem& p = o.addComponent<ParticleSystem>();
        p.emission.rateOverTime = 30;
        p.startLifetime = 1;
        return p;
    }
    test::TestWorld w;
};

// Half a second at 30 per second gives 15 particles. With a lifetime of 1 second the count then
// settles at 30, and the tolerance of 1 allows for where frame boundaries fall.
TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    ParticleSystem& p = make();
    w.runFor(0.5);
    EXPECT_NEAR(p.particleCount(), 15, 1);
    w.runFor(2);
    EXPECT_NEAR(p.particleCount(), 30, 1);  // as many born as die
    for (const auto& particle : p.particles()) EXPECT_LT(particle.age, 1.0f);
}

TEST_F(ParticleSystemTest, EmissionOffStopsNewParticlesAndTheOldOnesFade) {
    ParticleSystem& p = make();
    w.runFor(0.5);
    ASSERT_GT(p.particleCount(), 0);
    p.setEnableEmission(false);
    EXPECT_FALSE(p.emission.enabled);
    // Slightly more than the lifetime of 1 second, so even a particle born just before the switch
    // is gone.
    w.runFor(1.1);
    EXPECT_EQ(p.particleCount(), 0);
    w.runFor(1);
    EXPECT_EQ(p.particleCount(), 0);
    p.emission.enabled = true;
    w.runFor(0.5);
    EXPECT_GT(p.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheForwardAxisWithinTheCone) {
    ParticleSystem& p = make();
    p.object().setEulerAngles({-90, 0, 0});  // forward turned to point up
    p.startSpeed = 2;
    w.runFor(0.5);
    ASSERT_GT(p.particleCount(), 0);
    for (const auto& particle : p.particles()) {
        EXPECT_NEAR(particle.velocity.length(), 2, 1e-4);
        EXPECT_GT(particle.velocity.y, 2 * std::cos(p.shapeAngle * kDeg2Rad) - 1e-4);
    }
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsDurationAndMaxParticlesCaps) {
    ParticleSystem& p = make();
    p.loop = false;
    p.duration = 0.5f;
    p.maxParticles = 5;
    // 30 per second for 0.4 seconds would give 12 particles, so the cap of 5 is what holds the
    // count. The next 0.2 seconds pass the duration of 0.5.
    w.runFor(0.4);
    EXPECT_EQ(p.particleCount(), 5);
    w.runFor(0.2);
    EXPECT_FALSE(p.isPlaying());
    p.emit(10);
    EXPECT_LE(p.particleCount(), 5);
}

TEST_F(ParticleSystemTest, BillboardsFaceTheCamera) {
    ParticleSystem& p = make();
    Camera& camera = test::addMainCamera(w.world(), {0, 1, -10});
    w.runFor(0.2);
    p.prepareForCamera(camera);
    const Mesh& mesh = *p.drawnMesh();
    ASSERT_EQ(mesh.vertexCount(), 4 * p.particleCount());
    ASSERT_EQ(mesh.triangleCount(), 2 * p.particleCount());
    // The face normal of each quad points back at the camera (south).
    const auto& v = mesh.vertices();
    Vec3 n = cross(v[1] - v[0], v[2] - v[0]).normalized();
    EXPECT_NEAR(n.z, -1, 1e-4);
}

}  // namespace
}  // namespace vx
