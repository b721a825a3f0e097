/*
 * Registers the joint with the world's PhysicsSystem; the constraint itself is only made in a
 * later step, by syncJoints().
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace vx {

CharacterJoint::~CharacterJoint() {
    if (system_) system_->freeJoint(*this);
}

void CharacterJoint::onEnable() {
    if (auto* physics = world().system<PhysicsSystem>()) physics->addJoint(*this);
}

void CharacterJoint::onDisable() {
    if (system_) system_->removeJoint(*this);
}

}  // namespace vx
