#pragma once
// A measurement trigger for scenes after the start scene: asks the optimiser on
// "Optimize Screen Resolution" to measure now, at creation and again when first started, and
// to lower the resolution in place if the device turns out slow.
#include "engine/core/Component.h"

namespace vx {

class StartOptimization : public Component {
public:
    void awake() override { measure(); }
    void start() override { measure(); }

private:
    void measure();
};

}  // namespace vx
