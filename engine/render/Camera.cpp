/*
 * Picks the camera to draw with and works out its matrices from the object's transform and the
 * public fields. They are computed anew on each call, so a moved camera or a changed field takes
 * effect at once.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace vx {

Camera* Camera::main(World& world) {
    for (Component* c : world.componentsOfType<Camera>()) {
        const SceneObject& o = c->object();
        if (o.isDestroyed() || !o.activeInHierarchy() || o.name() != "Main Camera") continue;
        if (c->enabled() && !c->isDestroyed()) return c->as<Camera>();
    }
    return nullptr;
}

float Camera::screenAspect(World& world) {
    const Platform& p = world.platform();
    return p.screenHeight > 0 ? static_cast<float>(p.screenWidth) / static_cast<float>(p.screenHeight) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    // Our camera looks along +z; GL's eye space looks down -z, hence the mirror in z.
    Mat4 world = Mat4::trs(object().position(), object().rotation(), Vec3::one());
    return Mat4::scale({1, 1, -1}) * world.inverse();
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return Mat4::perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToViewportPoint(Vec3 worldPoint, float aspect) const {
    Mat4 view = viewMatrix();
    Vec3 eye = view.transformPoint(worldPoint);
    Mat4 proj = projectionMatrix(aspect);
    // A point 5 units ahead has eye.z = -5 and so w = 5; behind the camera w is negative, which
    // callers can test through the returned z.
    float w = -eye.z;
    float clipX = proj.at(0, 0) * eye.x;
    float clipY = proj.at(1, 1) * eye.y;
    // A point in the camera's own plane has no projection, so the division is skipped and the
    // view's centre is returned with depth 0.
    if (w == 0) return {0.5f, 0.5f, 0};
    return {clipX / w * 0.5f + 0.5f, clipY / w * 0.5f + 0.5f, w};
}

}  // namespace vx
