/*
 * Supplies the Bullet setup with its pool settings and box shapes, and compares object poses with
 * a tolerance.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace vx {

bool nearlyEqual(const ObjectPose& a, const ObjectPose& b) {
    constexpr float kEpsilon = 1e-4f;
    const Vec3 d = a.position - b.position;
    if (std::fabs(d.x) > kEpsilon || std::fabs(d.y) > kEpsilon || std::fabs(d.z) > kEpsilon) return false;
    // q and -q are the same rotation.
    const float cosine = std::fabs(a.rotation.x * b.rotation.x + a.rotation.y * b.rotation.y + a.rotation.z * b.rotation.z +
                                   a.rotation.w * b.rotation.w);
    // For unit quaternions this is the cosine of half the angle between them, so rotations less
    // than about 1.6 degrees apart count as equal.
    return cosine > 1 - kEpsilon;
}

btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

std::unique_ptr<btBoxShape> makeBox(Vec3 halfExtents) {
    constexpr float kSmallest = 0.001f;
    // Mirrored (negative) extents count by their size, and a flat box gets 0.001 instead of 0. The
    // margin below is 0.01 for a thinnest half extent of 0.05, and stays at 0.04 from 0.2 upwards.
    const Vec3 h{std::max(std::fabs(halfExtents.x), kSmallest), std::max(std::fabs(halfExtents.y), kSmallest),
                 std::max(std::fabs(halfExtents.z), kSmallest)};
    auto box = std::make_unique<btBoxShape>(toBt(h));
    // Bullet's default margin is 0.04; a thinner box would be swallowed by it.
    box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
    return box;
}

}  // namespace vx
