/*
 * Makes an object's children fall and spin as loose pieces, and puts them back whenever it is
 * enabled again. awake() stores the resting poses that onEnable() restores, and update() moves the
 * pieces.
 */
#include "assets/models/BreakAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace vx::models {

void FallingPieces::awake() {
    for (SceneObject* piece : object().children()) rest_.push_back({piece->localPosition, piece->localRotation});
}

void FallingPieces::onEnable() {
    fallSpeed_ = 0;
    const auto& pieces = object().children();
    // Poses are matched to children by index, so the children's order must not change after
    // awake(); children added later are left alone.
    for (size_t i = 0; i < pieces.size() && i < rest_.size(); ++i) {
        pieces[i]->localPosition = rest_[i].position;
        pieces[i]->localRotation = rest_[i].rotation;
    }
}

void FallingPieces::update() {
    float dt = world().time().deltaTime();
    fallSpeed_ += gravity * dt;
    int i = 0;
    for (SceneObject* piece : object().children()) {
        piece->translate({0, -fallSpeed_ * dt, 0}, Space::World);
        // Neighbouring pieces turn opposite ways around x.
        float direction = (i++ % 2 == 0) ? 1.0f : -1.0f;
        piece->rotate({spin * dt * direction, 0, spin * 0.5f * dt}, Space::Self);
    }
}

BreakAnimationReset::BreakAnimationReset() {
    answer("OnSpawned", [this] {
        if (SceneObject* child = object().findChild(kBreakAnimationName)) child->setActive(false);
    });
}

}  // namespace vx::models
