/*
 * Joins prefix and text into one line and sends it to the log, to the overlay's message list or to
 * both, and returns before any string work when both switches are off.
 */
#include "ads/banner/BannerTrace.h"

#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "shell/DebugStreamer.h"

namespace vx {

void bannerTrace(World& world, BannerTraceSwitches switches, std::string_view prefix, std::string_view text) {
    if (!switches.toLog && !switches.toOverlay) return;
    std::string line(prefix);
    line += text;
    if (switches.toLog) world.log().log(line);
    if (switches.toOverlay) DebugStreamer::messages(world).push_back(std::move(line));
}

}  // namespace vx
