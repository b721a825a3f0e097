#pragma once
// The follow camera: keeps the main camera behind and above the runner, eases its yaw and
// height, lifts it while the runner slides, and can hold it low over the track before a run.
// It runs in lateUpdate so that it sees the runner's final pose of the frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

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

    void lateUpdate() override;
};

}  // namespace vx
