#pragma once
// Makes sure the scene's UI takes touches: 0.2 s of game time after its first start it shows
// inputDispatcherObject when the scene has no current UI input dispatcher.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"

namespace vx {

class inputDispatcherCheck : public Component {
public:
    Ref<SceneObject> inputDispatcherObject;

    void start() override { startTask(check()); }

private:
    Task check();
};

}  // namespace vx
