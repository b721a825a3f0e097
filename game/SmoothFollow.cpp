#include "game/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace vx {

void SmoothFollow::watchFallen(const Ref<SceneObject>& fallen) {
    fallen_ = fallen;
    watchStart_ = fallen ? fallen->position() : Vec3{};
    const float height = object().position().y - shaken_.y;
    watchFloor_ = height - fallenDrop;
    watchCeiling_ = height + fallenRise;
}

void SmoothFollow::shake(float strength, float seconds) {
    shakeStrength_ = strength;
    shakeSeconds_ = shakeLeft_ = std::max(seconds, 1e-3f);
}

void SmoothFollow::lateUpdate() {
    SceneObject& camera = object();
    camera.setPosition(camera.position() - shaken_);
    shaken_ = {};
    const float dt = world().time().deltaTime();
    if (fallen_)
        watch(dt);
    else
        follow(dt);
    shaken_ = shakeOffset(dt);
    camera.setPosition(camera.position() + shaken_);
}

void SmoothFollow::follow(float dt) {
    SceneObject* wanted = target.get();
    SceneObject* anchor = targetCube.get();
    // Without an anchor there is nothing to place the camera against.
    if (!wanted || !anchor) return;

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
    camera.lookAt(lookPoint(anchorPos, dt, false), Vec3::up());
}

// Closes in behind and above the fallen runner, from the side the camera is on, and follows
// it up or down within limits around the height the camera had at the death. A runner
// falling below the track is watched from ever closer above, looking down the hole it fell
// through, so the rim in front of the hole does not hide it.
void SmoothFollow::watch(float dt) {
    SceneObject& camera = object();
    const Vec3 body = fallen_->position();
    Vec3 place = camera.position();
    Vec3 away{place.x - body.x, 0, place.z - body.z};
    const float length = away.length();
    away = length > 1e-3f ? away / length : Vec3{-camera.forward().x, 0, -camera.forward().z};
    const float depth = std::max(watchStart_.y - body.y, 0.0f);
    const float closeIn = std::clamp(1 - depth / 3, 0.1f, 1.0f);
    Vec3 wanted = body + away * (watchDistance * closeIn);
    wanted.y = std::clamp(body.y + watchHeight, watchFloor_, watchCeiling_);
    place = lerp(place, wanted, std::min(watchDamping * dt, 1.0f));
    camera.setPosition(place);
    camera.lookAt(lookPoint(body, dt, true), Vec3::up());
}

// The point looked at follows the wanted one: its height eases (so a take-off does not jerk
// the view), and while watching a fallen runner its other axes ease too.
Vec3 SmoothFollow::lookPoint(Vec3 wanted, float dt, bool allAxes) {
    if (!hasLook_) {
        look_ = wanted;
        hasLook_ = true;
        return look_;
    }
    const float f = std::min(lookDamping * dt, 1.0f);
    look_ = allAxes ? lerp(look_, wanted, f) : Vec3{wanted.x, lerp(look_.y, wanted.y, f), wanted.z};
    return look_;
}

// Two sines of unrelated frequencies across the view, fading out: no random draw, so a run
// looks the same every time it is replayed.
Vec3 SmoothFollow::shakeOffset(float dt) {
    if (shakeLeft_ <= 0) return {};
    shakeLeft_ = std::max(shakeLeft_ - dt, 0.0f);
    const float fade = shakeLeft_ / shakeSeconds_;
    const float t = shakeSeconds_ - shakeLeft_;
    const SceneObject& camera = object();
    return (camera.right() * std::sin(t * 71) + camera.up() * std::sin(t * 53 + 1.3f)) * (shakeStrength_ * fade * fade);
}

}  // namespace vx
