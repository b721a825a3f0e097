/*
 * Passes a collider's enabling, disabling, changes and destruction on to the world's
 * PhysicsSystem, which does the work.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace vx {

BoxCollider::~BoxCollider() {
    // Null if the collider was never enabled with a system present, or if the system was destroyed
    // first.
    if (system_) system_->freeStatic(*this);
}

float BoxCollider::worldVolume() const {
    const Vec3 extents = scale(size, object().lossyScale());
    return std::fabs(extents.x * extents.y * extents.z);
}

void BoxCollider::refresh() {
    if (system_ && isActiveAndEnabled()) system_->refreshCollider(*this);
}

void BoxCollider::onEnable() {
    if (auto* physics = world().system<PhysicsSystem>()) physics->addCollider(*this);
}

void BoxCollider::onDisable() {
    if (system_) system_->removeCollider(*this);
}

}  // namespace vx
