#pragma once
// A rigid body simulated by the world's PhysicsSystem. Its shape is made of the box colliders
// on its own object and on descendants that have no rigid body of their own. Dynamic bodies
// write their pose back to the object after each fixed step; kinematic bodies follow the
// object. Moving a dynamic body's object by hand (setPosition, a pose copy) teleports the body.
//
// All settings live in the component, so they survive the body being taken out of the
// simulation (object deactivated, e.g. despawned to the pool) and put back. Without a
// PhysicsSystem in the world the component only keeps its values; nothing moves.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace vx {

class PhysicsSystem;
struct PhysicsBody;

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    // Mass = density × the volume of the body's box colliders (world scale); unchanged
    // when the body has no collider.
    void setDensity(float density);

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool useGravity);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool isKinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    // Frozen axes also lose their current velocity.
    void setConstraints(RigidbodyConstraints constraints);

    // Linear drag (per second, 0 = none) and angular drag (default 0.05).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float angularDrag);

    // World-space velocity (units per second) and angular velocity (radians per second).
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 angularVelocity);

    // A sleeping body is not simulated until woken: by wakeUp(), a force, a velocity, or a
    // collision with an awake body. Bodies also fall asleep on their own once at rest.
    void sleep();
    bool isSleeping() const;
    void wakeUp();

    // World-space force through the centre; see ForceMode for how it acts.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Torque in world axes and in the body's own axes.
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // True while the body takes part in the simulation (enabled, active, system present).
    bool isSimulated() const { return body_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    void applyImpulse(Vec3 linear, Vec3 torque);

    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    // Kept while out of the simulation and handed to the body when it is made.
    Vec3 velocity_;
    Vec3 angularVelocity_;
    bool sleeping_ = false;
    // Force and Acceleration requests wait here for the next fixed step.
    Vec3 pendingForce_;
    Vec3 pendingTorque_;

    PhysicsSystem* system_ = nullptr;
    PhysicsBody* record_ = nullptr;  // the Bullet objects, kept while out of the simulation
    PhysicsBody* body_ = nullptr;    // record_ while it is in the simulation
};

}  // namespace vx
