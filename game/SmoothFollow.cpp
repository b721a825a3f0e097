#include "game/SmoothFollow.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace vx {

void SmoothFollow::lateUpdate() {
    SceneObject* wanted = target.get();
    SceneObject* anchor = targetCube.get();
    // Without an anchor there is nothing to place the camera against.
    if (!wanted || !anchor) return;

    float dt = world().time().deltaTime();
    float wantedYaw = wanted->eulerAngles().y;
    float wantedHeight = wanted->position().y + height;
    if (playSlideCamera > 0) wantedHeight += slideHeight;

    SceneObject& camera = object();
    float yaw = lerpAngle(camera.eulerAngles().y, wantedYaw, std::min(rotationDamping * dt, 1.0f));
    float currentHeight = lerp(camera.position().y, wantedHeight, std::min(heightDamping * dt, 1.0f));

    Vec3 anchorPos = anchor->position();
    Vec3 place = anchorPos - Quat::euler(0, yaw, 0) * Vec3::forward() * distance;
    place.y = offPlay ? offPlayView : currentHeight;
    camera.setPosition(place);
    camera.lookAt(anchorPos, Vec3::up());
}

}  // namespace vx
