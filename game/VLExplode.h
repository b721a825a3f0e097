#pragma once
// Blows its object apart with the object's VLBasicMeshExploder on the first frame in which
// the global object says the device is not slow, and removes the whole object; on a device
// judged slow it leaves the object whole.
#include "engine/core/Component.h"

namespace vx {

class VLExplode : public Component {
public:
    void update() override;
};

}  // namespace vx
