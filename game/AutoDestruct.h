#pragma once
// Removes an effect after a delay, or only switches it off so a pool can reuse it. Every
// enable starts a fresh wait, so a reused instance lives its full time again.
#include "engine/core/Component.h"
#include "engine/task/Task.h"

namespace vx {

class AutoDestruct : public Component {
public:
    bool OnlyDeactivate = false;
    float timeBeforeDestruct = 0.5f;

    void onEnable() override;
    void onDisable() override;

private:
    Task expire();
    TaskId wait_ = 0;
};

}  // namespace vx
