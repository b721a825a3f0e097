/*
 * Holds a body's settings and motion and passes changes on to the physics system. While body_ is
 * set, velocity, sleep and impulses are read from and written to the simulation; otherwise the
 * component's own fields stand in for it. system_ and body_ are tested separately, because a
 * component can belong to a system without being simulated. Continuous forces add up in the
 * pending fields, whereas impulses act at once. onEnable and onDisable move the body in and out.
 */
#include "engine/physics/Rigidbody.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BodyColliders.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"

namespace vx {

Rigidbody::~Rigidbody() {
    // onDisable only takes the body out of the simulation. The kept record points back to this
    // component, so it has to be given up before the component is gone.
    if (system_) system_->freeBody(*this);
}

void Rigidbody::setMass(float mass) {
    mass_ = mass;
    if (system_) system_->rebuildBody(*this);
}

void Rigidbody::setDensity(float density) {
    std::vector<BoxCollider*> colliders;
    collectBodyColliders(*this, colliders);
    // With no collider the volume, and so the mass, would come out as 0.
    if (colliders.empty()) return;
    float volume = 0;
    // Volumes are simply added, so overlapping boxes count twice. Density 2 with boxes of 1 and
    // 0.5 gives mass 3.
    for (const BoxCollider* c : colliders) volume += c->worldVolume();
    setMass(density * volume);
}

void Rigidbody::setUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (system_) {
        system_->applySettings(*this);
        // A sleeping body is not simulated and would go on hanging in place after gravity is
        // switched on. Switching it off needs no waking.
        if (body_ && useGravity) system_->setSleeping(*this, false);
    }
}

void Rigidbody::setKinematic(bool isKinematic) {
    // Setting the same kind again must not take the body out and put it back.
    if (isKinematic_ == isKinematic) return;
    // The body leaves under its old kind, so a dynamic body's motion is kept for later.
    const bool simulated = body_ != nullptr;
    if (simulated) system_->removeBody(*this);
    isKinematic_ = isKinematic;
    if (simulated) system_->addBody(*this);
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    // Compared before the field is overwritten. Any change counts, including one that only freezes
    // more axes.
    const bool released = constraints_ != constraints;
    constraints_ = constraints;
    // The kept velocity is cleared even outside the simulation, so a body made from it later does
    // not start moving along a frozen axis: FreezePositionY turns (3, 5, 0) into (3, 0, 0).
    velocity_ = {hasConstraint(constraints, RigidbodyConstraints::FreezePositionX) ? 0 : velocity_.x,
                 hasConstraint(constraints, RigidbodyConstraints::FreezePositionY) ? 0 : velocity_.y,
                 hasConstraint(constraints, RigidbodyConstraints::FreezePositionZ) ? 0 : velocity_.z};
    angularVelocity_ = {hasConstraint(constraints, RigidbodyConstraints::FreezeRotationX) ? 0 : angularVelocity_.x,
                        hasConstraint(constraints, RigidbodyConstraints::FreezeRotationY) ? 0 : angularVelocity_.y,
                        hasConstraint(constraints, RigidbodyConstraints::FreezeRotationZ) ? 0 : angularVelocity_.z};
    if (!system_ || !body_) return;
    system_->applySettings(*this);
    // A body held still falls asleep; freeing it must let it move again.
    if (released) system_->setSleeping(*this, false);
}

void Rigidbody::setDrag(float drag) {
    drag_ = drag;
    if (system_) system_->applySettings(*this);
}

void Rigidbody::setAngularDrag(float angularDrag) {
    angularDrag_ = angularDrag;
    if (system_) system_->applySettings(*this);
}

Vec3 Rigidbody::velocity() const { return body_ ? system_->velocityOf(*this) : velocity_; }

void Rigidbody::setVelocity(Vec3 velocity) {
    if (body_) {
        // The system sets both velocities together, so the current angular one is read and handed
        // back to leave it as it was.
        system_->setVelocityOf(*this, velocity, system_->angularVelocityOf(*this));
        return;
    }
    velocity_ = velocity;
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? system_->angularVelocityOf(*this) : angularVelocity_; }

void Rigidbody::setAngularVelocity(Vec3 angularVelocity) {
    if (body_) {
        system_->setVelocityOf(*this, system_->velocityOf(*this), angularVelocity);
        return;
    }
    angularVelocity_ = angularVelocity;
}

void Rigidbody::sleep() {
    if (body_) return system_->setSleeping(*this, true);
    sleeping_ = true;
    // A body put to sleep outside the simulation loses its motion, so waking it later does not
    // bring the old speed back.
    velocity_ = {};
    angularVelocity_ = {};
}

bool Rigidbody::isSleeping() const { return body_ ? system_->isSleeping(*this) : sleeping_; }

void Rigidbody::wakeUp() {
    if (body_) return system_->setSleeping(*this, false);
    sleeping_ = false;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (isKinematic_) return;
    // A mass of 0 or less counts as 1, here and in applyImpulse. The two must agree: for
    // VelocityChange this one multiplies and that one divides, so at mass 4 a change of 3 becomes
    // impulse 12 and then 3 again.
    const float mass = mass_ > 0 ? mass_ : 1;
    switch (mode) {
        case ForceMode::Force: pendingForce_ += force; break;
        case ForceMode::Acceleration: pendingForce_ += force * mass; break;
        case ForceMode::Impulse: applyImpulse(force, {}); break;
        case ForceMode::VelocityChange: applyImpulse(force * mass, {}); break;
    }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: pendingTorque_ += torque; break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: applyImpulse({}, torque); break;
    }
}

// Body axes are turned into world axes with the rotation at the time of the call; a torque that
// waits for the next step does not turn with the body.
void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) { addTorque(object().rotation() * torque, mode); }

void Rigidbody::applyImpulse(Vec3 linear, Vec3 torque) {
    if (body_) return system_->applyImpulse(*this, linear, torque);
    const float mass = mass_ > 0 ? mass_ : 1;
    // body_ is null here, so setVelocity writes the kept field. It must then be marked awake, or
    // the body would carry a velocity while asleep.
    setVelocity(velocity_ + linear / mass);
    sleeping_ = false;
}

void Rigidbody::onEnable() {
    if (auto* physics = world().system<PhysicsSystem>()) physics->addBody(*this);
}

void Rigidbody::onDisable() {
    if (system_) system_->removeBody(*this);
}

}  // namespace vx
