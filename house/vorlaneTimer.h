#pragma once
// The no-connection page's countdown: fills the UI image on its own object from empty to full
// over `time` seconds of game time, starting each time its object is switched on. A pause of the
// app starts the count over.
#include "engine/core/Component.h"
#include "engine/task/Task.h"

namespace vx {

class vorlaneTimer : public Component {
public:
    float time = 15;
    bool pauseCounting = false;

    void onEnable() override;
    void onApplicationPause(bool paused) override { pauseCounting = paused; }

private:
    Task countdown();
};

}  // namespace vx
