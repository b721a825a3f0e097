#pragma once
// The Bullet side of the PhysicsSystem: the dynamics world and what each component put into
// it. Only the physics sources include this (and so Bullet); the public headers do not.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace vx {

class BoxCollider;
class CharacterJoint;
class Rigidbody;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A pose as the objects hold it, to notice when an object was moved by someone else.
struct ObjectPose {
    Vec3 position;
    Quat rotation;
    bool operator==(const ObjectPose&) const = default;
};
bool nearlyEqual(const ObjectPose& a, const ObjectPose& b);

struct PhysicsBody {
    Rigidbody* component = nullptr;
    std::unique_ptr<btCompoundShape> shape;
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::unique_ptr<btRigidBody> body;
    ObjectPose lastPose;  // the object's pose after the last write-back (or creation)
    int depth = 0;        // ancestors of the object: parents are written back first
    float volume = 0;
};

struct PhysicsStatic {
    BoxCollider* collider = nullptr;
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> object;
    ObjectPose lastPose;
    Vec3 lastScale;
};

struct PhysicsJoint {
    CharacterJoint* component = nullptr;
    std::unique_ptr<btPoint2PointConstraint> constraint;
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;
};

struct PhysicsWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<std::unique_ptr<PhysicsStatic>> statics;
    std::vector<std::unique_ptr<PhysicsJoint>> joints;
};

// A box shape whose collision margin fits even very thin boxes.
std::unique_ptr<btBoxShape> makeBox(Vec3 halfExtents);

}  // namespace vx
