/*
 * Shows the offline page and takes it down again when its time is up or the network returns.
 * showNoConnectionInterstitial() only starts the task; the task switches the canvas, polls once
 * per step and sends the parent its message at the end.
 */
#include "house/vorlaneNoConnection.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/NetSystem.h"
#include "engine/time/Time.h"
#include "house/vorlaneTimer.h"
#include "shell/ScreenReport.h"

namespace vx {

namespace {
constexpr std::string_view kScreen = "noConnection";
}  // namespace

void vorlaneNoConnection::start() {
    // The duplicate check runs once per component, even if start() is called again.
    if (checkedDuplicates_) return;
    checkedDuplicates_ = true;
    started = true;
    std::vector<vorlaneNoConnection*> pages;
    world().findObjectsOfType(pages);
    if (pages.size() > 1) world().destroy(&object());
}

bool vorlaneNoConnection::showNoConnectionInterstitial() {
    trace("VAD*vorlane No Connection Function -- Start");
    if (world().time().timeScale < 1) return false;
    startTask(showTask());
    return true;
}

Task vorlaneNoConnection::showTask() {
    if (world().time().timeScale < 1) co_return;
    started = true;
    if (timer)
        if (auto* countdown = timer->getComponent<vorlaneTimer>()) countdown->time = timerSeconds;
    if (adCanvas) adCanvas->setActive(true);
    ScreenReport::of(world()).shown(kScreen);
    double end = world().time().timeAsDouble() + timerSeconds;
    while (end > world().time().timeAsDouble()) {
        if (pauseCounting) {
            // While paused the end keeps moving a full wait ahead, and the network is not asked.
            end = world().time().timeAsDouble() + timerSeconds;
        } else if (reachable()) {
            trace("VAD*vorlane No Connection Function -- is online again 1");
            // An end in the past stops the loop after one more short wait.
            end = 0;
        }
        co_await seconds(world().time().deltaTime());
    }
    if (adCanvas) adCanvas->setActive(false);
    ScreenReport::of(world()).closed(kScreen);
    if (SceneObject* parent = object().parent()) parent->sendMessage("VorlaneNoConnection");
    trace("VAD*vorlane No Connection Function -- 3");
}

bool vorlaneNoConnection::reachable() const {
    NetSystem* net = world().system<NetSystem>();
    // Without a network system the device counts as offline.
    return net && net->client().reachability() != Reachability::NotReachable;
}

void vorlaneNoConnection::trace(const std::string& line) const {
    if (debugMessages) world().log().log(line);
}

}  // namespace vx
