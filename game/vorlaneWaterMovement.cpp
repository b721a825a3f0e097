/*
 * Slides the water's texture back and forth with game time and sets its opacity and scale on each
 * update.
 */
#include "game/vorlaneWaterMovement.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponent.h"
#include "engine/time/Time.h"

namespace vx {

float vorlaneWaterMovement::offsetAt(float gameTime, float speed) {
    constexpr float kLength = 100;
    float t = gameTime * speed;
    // Folds time into a span of 200, which then runs up and back: 150 and 250 both give 50, an
    // offset of 7.5.
    float repeated = t - std::floor(t / (2 * kLength)) * (2 * kLength);
    float pingPong = kLength - std::fabs(repeated - kLength);
    return 0.15f * pingPong;
}

void vorlaneWaterMovement::update() {
    if (!isActive) return;
    RenderComponent* water = object().getComponent<RenderComponent>();
    if (!water) return;
    MaterialPtr m = water->material();
    float p = offsetAt(world().time().time(), speed);
    m->mainTextureOffset = {p, p};
    m->color.a = alpha;
    m->mainTextureScale = {waveScale, waveScale};
}

}  // namespace vx
