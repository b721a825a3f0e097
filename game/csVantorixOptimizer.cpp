// The frame-rate optimiser: at every run start it may trade lights, particle emission,
// animations, the coin spinner, water movement, tilt steering and the sky for frame rate.
// Its decisions stay for as long as the game scene lives, and the kill operations are run
// again on every object made later (track models, coins, enemies, bonuses).
#include <algorithm>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/MobileSkySystem.h"
#include "game/csVantorix.h"
#include "game/vorlaneWaterMovement.h"

namespace vx {

namespace {
constexpr float kSlowFrame = 0.04f;      // seconds: lights and particles go
constexpr float kVerySlowFrame = 0.05f;  // seconds: animations, spinners, water, tilt and sky go
}  // namespace

void csVantorix::OptimizeGame() {
    float smooth = world().time().smoothDeltaTime();
    SceneObject* poolObject = world().find("Pool");
    if (smooth > kSlowFrame || testSlowVersion) {
        if (optimizeLights) {
            optimizerNoLights = true;
            killAllLights(poolObject);
        }
        if (optimizeParticles) {
            optimizerNoParticles = true;
            killAllParticles(poolObject);
        }
    }
    if (smooth > kVerySlowFrame || testSlowVersion) {
        if (optimizeAnimations) {
            optimizerNoAnimations = true;
            killAllAnimations(poolObject);
        }
        if (optimizeCoins) {
            optimizerNoAnimationScripts = true;
            killAllAnimationScripts(poolObject);
        }
        if (optimizeWater && waterPlane)
            if (auto* water = waterPlane->getComponentInChildren<vorlaneWaterMovement>(true)) water->isActive = false;
        if (optimizeGyro) optimizerNoGyro = true;
        if (optimizeWeather && weatherSphere)
            if (auto* sky = weatherSphere->getComponentInChildren<MobileSkySystem>(true)) sky->setEnabled(false);
    }
}

void csVantorix::killAllLights(SceneObject* objectsToKill) {
    if (!optimizerNoLights || !objectsToKill) return;
    std::vector<Light*> lights;
    objectsToKill->getComponentsInChildren(lights, true);
    for (Light* l : lights) l->setEnabled(false);
}

void csVantorix::killAllParticles(SceneObject* objectsToKill) {
    if (!optimizerNoParticles || !objectsToKill) return;
    std::vector<ParticleSystem*> systems;
    objectsToKill->getComponentsInChildren(systems, true);
    for (ParticleSystem* ps : systems) {
        const std::string& name = ps->object().name();
        bool exempt = std::any_of(BonusUndestructableParticleRemove.begin(), BonusUndestructableParticleRemove.end(),
                                  [&](const Prefab& p) { return p && p->name == name; });
        if (!exempt) ps->setEnableEmission(false);
    }
}

void csVantorix::killAllAnimations(SceneObject* objectsToKill) {
    if (!optimizerNoAnimations || !objectsToKill) return;
    std::vector<Animation*> players;
    objectsToKill->getComponentsInChildren(players, true);
    for (Animation* a : players) a->setEnabled(false);
}

void csVantorix::killAllAnimationScripts(SceneObject* objectsToKill) {
    if (!optimizerNoAnimationScripts || !objectsToKill) return;
    std::vector<Component*> behaviours;
    objectsToKill->getComponentsInChildren(behaviours, true);
    for (Component* c : behaviours)
        if (c->object().name() == "csGold") c->setEnabled(false);
}

}  // namespace vx
