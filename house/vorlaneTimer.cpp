/*
 * Runs a task on each enable that sets the image's fill to the share of the time gone by; 6 of 15
 * seconds give 0.4.
 */
#include "house/vorlaneTimer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiImage.h"

namespace vx {

void vorlaneTimer::onEnable() { startTask(countdown()); }

Task vorlaneTimer::countdown() {
    const double start = world().time().timeAsDouble();
    double end = start + time;
    UiImage* image = object().getComponent<UiImage>();
    while (end > world().time().timeAsDouble()) {
        const double now = world().time().timeAsDouble();
        // While paused the end is pushed a full time ahead and the fill stands still.
        if (pauseCounting) end = now + time;
        else if (image && end > start) image->fillAmount = static_cast<float>((now - start) / (end - start));
        co_await seconds(world().time().deltaTime());
    }
}

}  // namespace vx
