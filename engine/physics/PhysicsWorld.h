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

// One box of a body's compound shape: its size in world units and its place in the body's
// own space.
struct BodyBox {
    Vec3 size;
    Vec3 center;
    Quat rotation;
};

// A box shape with the half extents it was made for, so an unchanged box is kept.
struct KeptBox {
    std::unique_ptr<btBoxShape> shape;
    Vec3 halfExtents;
};

// The Bullet objects of a Rigidbody live as long as the component: taking the body out of
// the simulation (object deactivated, e.g. despawned to the pool) only removes it from the
// dynamics world, so spawning it again allocates nothing unless its boxes changed.
struct PhysicsBody {
    Rigidbody* component = nullptr;
    std::unique_ptr<btCompoundShape> shape;
    std::vector<KeptBox> boxes;
    std::unique_ptr<btRigidBody> body;
    ObjectPose lastPose;  // the object's pose after the last write-back (or placing)
    int depth = 0;        // ancestors of the object: parents are written back first
    float volume = 0;
    bool inWorld = false;
};

// Kept like PhysicsBody while its BoxCollider lives.
struct PhysicsStatic {
    BoxCollider* collider = nullptr;
    KeptBox box;
    std::unique_ptr<btCollisionObject> object;
    ObjectPose lastPose;
    Vec3 lastScale;
    bool inWorld = false;
};

// The constraint is kept while both its bodies live; it is in the dynamics world only while
// the joint is enabled and both bodies are simulated.
struct PhysicsJoint {
    CharacterJoint* component = nullptr;
    std::unique_ptr<btPoint2PointConstraint> constraint;
    bool enabled = false;
    bool inWorld = false;
};

// Room in Bullet's pools for 256 contact manifolds and 256 pair algorithms. Its default of 4096
// each is about 4 MB that its constructor writes through (1,000 page faults before the first
// frame), where the game's scenes have at most 17 manifolds and 56 overlapping pairs at once
// (300 s of autopilot play). Past its pools Bullet takes memory from the heap.
btDefaultCollisionConstructionInfo collisionPools();

struct PhysicsWorld {
    btDefaultCollisionConfiguration configuration{collisionPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<std::unique_ptr<PhysicsStatic>> statics;
    std::vector<std::unique_ptr<PhysicsJoint>> joints;
    // Scratch of placing a body, reused so that spawning allocates nothing.
    std::vector<BoxCollider*> colliders;
    std::vector<BodyBox> boxes;
};

// A box shape whose collision margin fits even very thin boxes.
std::unique_ptr<btBoxShape> makeBox(Vec3 halfExtents);

}  // namespace vx
