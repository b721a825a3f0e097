#pragma once
// A banner component's trace line: to the debug log and, for the debug overlay, to its
// class-wide message list, each when the component's switches ask for it.
#include <string_view>

namespace vx {

class World;

struct BannerTraceSwitches {
    bool toLog = false;
    bool toOverlay = false;
};

void bannerTrace(World& world, BannerTraceSwitches switches, std::string_view prefix, std::string_view text);

}  // namespace vx
