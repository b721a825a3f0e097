#pragma once
// The rigid-body simulation of a world (on Bullet), stepped at a fixed 50 Hz.
//
// Each frame (step 5) the system adds the frame's game time to an accumulator and runs one
// fixed step of 0.02 s for every whole step in it, at most kMaxStepsPerFrame (the rest is
// dropped, so a stall never snowballs). Per step:
//   inputs:  objects' poses (kinematic bodies and static colliders follow them; a dynamic body
//            whose object was moved since the last step is teleported), settings and pending
//            forces of the Rigidbody components, world gravity
//   outputs: dynamic bodies' poses written to their objects (parents before children),
//            velocities and sleep state read back through Rigidbody.
// Components find the system with world().system<PhysicsSystem>() when they are enabled.
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Math.h"

namespace vx {

class BoxCollider;
class CharacterJoint;
class Component;
class Rigidbody;
class SceneObject;
struct PhysicsJoint;
struct PhysicsStatic;
struct PhysicsWorld;
struct PhysicsBody;
struct ObjectPose;

class PhysicsSystem final : public WorldSystem {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxStepsPerFrame = 4;

    PhysicsSystem();
    ~PhysicsSystem() override;

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 gravity);

    // Runs one fixed step now (tests, and the frame's own steps).
    void step();
    int bodyCount() const;
    int staticColliderCount() const;

    void fixedUpdate(World& world) override;
    void onComponentDestroyed(World& world, Component& component) override;

private:
    friend class Rigidbody;
    friend class BoxCollider;
    friend class CharacterJoint;

    // Bodies, static colliders and joints keep their Bullet objects while their component
    // lives: add/remove put them into the simulation and take them out, free drops them.
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void freeBody(Rigidbody& body);
    void rebuildBody(Rigidbody& body);    // after a change of shape, mass or kinematic state
    void applySettings(Rigidbody& body);  // gravity, constraints, drag
    PhysicsBody& bodyRecord(Rigidbody& body);
    bool fitShape(PhysicsBody& body, const ObjectPose& pose);  // false: the body has no collider
    float colliderVolume(const Rigidbody& body) const;
    Vec3 velocityOf(const Rigidbody& body) const;
    Vec3 angularVelocityOf(const Rigidbody& body) const;
    void setVelocityOf(Rigidbody& body, Vec3 velocity, Vec3 angularVelocity);
    void applyImpulse(Rigidbody& body, Vec3 linearImpulse, Vec3 torqueImpulse);
    bool isSleeping(const Rigidbody& body) const;
    void setSleeping(Rigidbody& body, bool sleeping);

    void addCollider(BoxCollider& collider);
    void removeCollider(BoxCollider& collider);
    void refreshCollider(BoxCollider& collider);
    void removeStatic(BoxCollider& collider);
    void freeStatic(BoxCollider& collider);
    PhysicsStatic& staticRecord(BoxCollider& collider);
    void placeStatic(PhysicsStatic& collider);

    void addJoint(CharacterJoint& joint);
    void removeJoint(CharacterJoint& joint);
    void freeJoint(CharacterJoint& joint);
    PhysicsJoint* jointRecord(const CharacterJoint& joint) const;
    void takeOutConstraint(PhysicsJoint& joint);
    void syncJoints();

    void pushPoses();
    void applyPendingForces();
    void writeBack();

    std::unique_ptr<PhysicsWorld> world_;
    Vec3 gravity_{0, -9.81f, 0};
    double accumulator_ = 0;
    std::vector<PhysicsBody*> writeOrder_;  // reused by writeBack()
};

}  // namespace vx
