// The optimiser on a slow device: lights, particle emission (but the exempt systems),
// animations, coin spinners, water movement and tilt go at the first run start.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/csGold.h"
#include "game/vorlaneWaterMovement.h"
#include "tests/game/csVantorixScene.h"

namespace vx::test {
namespace {

TEST(csVantorixOptimizer, SlowVersionTurnsEverythingOff) {
    GameScene s({.configure = [](csVantorix& g) {
        // Forces the slow-device verdict. The optimize flags only choose what may be switched off
        // once the device counts as slow.
        g.testSlowVersion = true;
        g.optimizeLights = g.optimizeParticles = g.optimizeAnimations = g.optimizeCoins = true;
        g.optimizeWater = g.optimizeGyro = g.optimizeWeather = true;
        // The game builds its waterPlane from this prefab, so the movement component has to be in
        // it for the last checks.
        g.planeObject = makePrefab("Water", [](SceneObject& o) { o.addComponent<vorlaneWaterMovement>(); });
        // This prefab and the ShieldSparks system created below share nothing but the name, so the
        // exemption is matched by name.
        g.BonusUndestructableParticleRemove = {makePrefab("ShieldSparks", [](SceneObject&) {})};
    }});
    World& w = s.world();
    // The samples are put under Pool before startRun, since the optimiser does its work at the run
    // start and would miss objects added afterwards.
    SceneObject* pool = w.find("Pool");
    Light& light = w.createObject("lamp", pool).addComponent<Light>();
    ParticleSystem& smoke = w.createObject("Smoke", pool).addComponent<ParticleSystem>();
    ParticleSystem& sparks = w.createObject("ShieldSparks", pool).addComponent<ParticleSystem>();
    Animation& anim = w.createObject("flag", pool).addComponent<Animation>();
    csGold& spinner = w.createObject("csGold", pool).addComponent<csGold>();

    s.startRun();
    auto& g = *s.game;
    EXPECT_FALSE(light.enabled());
    // Emission is what gets switched off for particles, whereas lights, animations and spinners
    // lose their enabled flag.
    EXPECT_FALSE(smoke.enableEmission());
    EXPECT_TRUE(sparks.enableEmission());
    EXPECT_FALSE(anim.enabled());
    EXPECT_FALSE(spinner.enabled());
    EXPECT_FALSE(g.waterPlane->getComponent<vorlaneWaterMovement>()->isActive);
    EXPECT_TRUE(g.optimizerNoGyro);
}

TEST(csVantorixOptimizer, FastDeviceKeepsEverything) {
    // The flags are set but testSlowVersion is not, which shows that the flags alone change
    // nothing.
    GameScene s({.configure = [](csVantorix& g) { g.optimizeLights = g.optimizeGyro = true; }});
    Light& light = s.world().createObject("lamp", s.world().find("Pool")).addComponent<Light>();
    s.startRun();
    EXPECT_TRUE(light.enabled());
    EXPECT_FALSE(s.game->optimizerNoGyro);
}

}  // namespace
}  // namespace vx::test
