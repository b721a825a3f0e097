/*
 * Turns a viewport point into a world ray and finds the nearest box a ray meets. raycast gathers
 * the colliders afresh on each call, carries the ray into each one's local space and leaves the
 * intersection to entryParameter. Nothing is kept between calls.
 */
#include "engine/physics/Raycast.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

namespace vx {

namespace {

// The ray parameter where the ray enters the box (slab test), or a negative value when it misses.
float entryParameter(Vec3 origin, Vec3 direction, Vec3 low, Vec3 high) {
    // Starting at 0 makes a ray that begins inside the box hit at 0, and a box wholly behind the
    // origin a miss.
    float enter = 0, leave = std::numeric_limits<float>::max();
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {low.x, low.y, low.z}, hi[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces never crosses them: it lies between them all along or
        // misses. Dividing would give huge or infinite values.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return -1;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis], t1 = (hi[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        // Crossing x over 2..4 and y over 5..6 gives enter 5 and leave 4: the ray is never inside
        // both slabs at once.
        if (enter > leave) return -1;
    }
    return enter;
}

}  // namespace

Ray viewportPointToRay(const Camera& camera, Vec2 viewport, float aspect) {
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
    // Maps 0..1 to -1..1 on a plane at depth 1. The field of view is vertical: at 90 degrees and
    // aspect 2, viewport (1, 0.5) gives (2, 0, 1).
    const Vec3 local{(viewport.x * 2 - 1) * tanHalf * aspect, (viewport.y * 2 - 1) * tanHalf, 1};
    const SceneObject& eye = camera.object();
    const Vec3 direction = (eye.rotation() * local).normalized();
    // Dividing by the cosine to the forward axis puts the origin on the flat near plane, not on a
    // sphere around the eye.
    return {eye.position() + direction * (camera.nearClipPlane / dot(direction, eye.forward())), direction};
}

std::optional<RaycastHit> raycast(World& world, const Ray& ray, float maxDistance) {
    std::vector<BoxCollider*> colliders;
    world.findObjectsOfType(colliders);
    std::optional<RaycastHit> nearest;
    for (BoxCollider* c : colliders) {
        if (!c->enabled()) continue;
        // In the collider's own space the box is axis-aligned; the ray parameter stays the same.
        const Mat4 toLocal = c->object().worldToLocal();
        // The local direction must not be normalized: its changed length is what keeps t a world
        // distance that can be compared with maxDistance and between colliders.
        const Vec3 origin = toLocal.transformPoint(ray.origin), direction = toLocal.transformVector(ray.direction);
        const Vec3 half = c->size * 0.5f;
        const float t = entryParameter(origin, direction, c->center - half, c->center + half);
        if (t < 0 || t > maxDistance) continue;
        if (!nearest || t < nearest->distance) nearest = RaycastHit{c, t};
    }
    return nearest;
}

}  // namespace vx
