#pragma once
// The start scene's measurement trigger: on a first start ("pread", not yet judged slow) it
// optionally takes a block of memory, lets passedFrames frames go by with the start scene's
// explosion on screen, then asks the optimiser to measure, removes the explosion and itself.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"

namespace vx {

class CheckOptimization : public Component {
public:
    static constexpr std::string_view kExplosionObjectName = "Exploding Object (Mesh Explosion)";

    int32_t passedFrames = 10;
    bool checkDone = false;
    bool doOptimize = true;
    int32_t preLoadMemoryMB = 20;
    bool ActiveMemoryCheck = false;
    bool memoryFreed = false;

    void start() override;
    void update() override;
};

}  // namespace vx
