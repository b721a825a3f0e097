/*
 * Turns its object each frame by an angle proportional to frame time.
 */
#include "game/csGold.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace vx {

void csGold::update() {
    float radians = kSpinRate * world().time().deltaTime();
    SceneObject& coin = object();
    // Multiplying on the left keeps the axis vertical even for a tilted coin.
    coin.setRotation(Quat::angleAxis(radians * kRad2Deg, Vec3::up()) * coin.rotation());
}

}  // namespace vx
