#pragma once
// The follow camera: keeps the main camera behind and above the runner, eases its yaw and
// height, lifts it while the runner slides, and can hold it low over the track before a run.
// It runs in lateUpdate so that it sees the runner's final pose of the frame.
//
// Beyond that it eases the height of the point it looks at (a jump's take-off lifts the
// runner in one frame; the view follows within a fraction of a second), keeps a fallen runner
// in view once told where it lies, and shakes on request. The shake is an offset it takes off
// again before the next step, so it never feeds the easing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace vx {

class SceneObject;

class SmoothFollow : public Component {
public:
    Ref<SceneObject> target;      // wanted yaw and wanted height
    Ref<SceneObject> targetCube;  // anchor position and look-at point
    float playSlideCamera = 0;    // the runner's slide timer; > 0 while sliding
    float distance = 10;
    float height = 5;
    float slideHeight = 2;
    float heightDamping = 2;
    float rotationDamping = 3;
    float offPlayView = 2;
    bool offPlay = false;
    float lookDamping = 8;  // rate of the look-at point's height easing, per second

    // From now on the camera watches `fallen` (the ragdoll of a dead runner) instead of the
    // targets: it closes in to watchDistance behind it and watchHeight above, looking at it,
    // and follows it down a fall or up a blast, at most fallenDrop below or fallenRise above
    // its own height at the death.
    void watchFallen(const Ref<SceneObject>& fallen);
    void stopWatching() { fallen_.reset(); }
    bool watching() const { return static_cast<bool>(fallen_); }
    float watchDistance = 5;
    float watchHeight = 3;
    float watchDamping = 2.5f;
    float fallenDrop = 2;
    float fallenRise = 4;

    // A shake of the given strength (metres) that dies away over the given seconds.
    void shake(float strength, float seconds);

    void lateUpdate() override;

private:
    void follow(float dt);
    void watch(float dt);
    Vec3 lookPoint(Vec3 wanted, float dt, bool allAxes);
    Vec3 shakeOffset(float dt);

    Ref<SceneObject> fallen_;
    Vec3 watchStart_;  // where the fallen runner was when the watch began
    float watchFloor_ = 0, watchCeiling_ = 0;
    Vec3 look_;
    bool hasLook_ = false;
    float shakeStrength_ = 0, shakeSeconds_ = 0, shakeLeft_ = 0;
    Vec3 shaken_;  // the offset added at the last step
};

}  // namespace vx
