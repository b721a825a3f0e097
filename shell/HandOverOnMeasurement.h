#pragma once
// The start scene's conductor for a scene without the pre-roll bridge: it does the bridge's
// identity steps (the global object and its mode, the app query string) and hands over
// without a page. On a first start ("pread") it says "go" as soon as the optimiser has
// measured the device and preloaded the next scene; entered again ("postad") it quits the
// app, as the post-roll run does when it has no picture to show.
#include "engine/core/Prefab.h"
#include "shell/AppIdentity.h"
#include "shell/StartSceneHandOver.h"

namespace vx {

class HandOverOnMeasurement : public StartSceneHandOver {
public:
    // The template the global object is made from (a scene object with GlobalVariables).
    Prefab GlobalVariables;
    AppIdentity identity;

    void awake() override;
    void start() override;
    void update() override;

private:
    bool wentOn_ = false;
};

}  // namespace vx
