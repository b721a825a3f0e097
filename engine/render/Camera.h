#pragma once
// A perspective camera at its object's transform, looking along the object's forward axis
// (+z) with the object's up. Aspect ratios are width / height of the screen drawn to.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vx {

class World;

class Camera final : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The first enabled camera on an active object named "Main Camera", or nullptr.
    static Camera* main(World& world);
    // The screen's width / height as the platform reports it.
    static float screenAspect(World& world);

    // World to camera space (GL convention: the camera looks down -z).
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // (0, 0) bottom-left to (1, 1) top-right of the view; z = distance in front of the camera.
    Vec3 worldToViewportPoint(Vec3 worldPoint, float aspect) const;
};

}  // namespace vx
