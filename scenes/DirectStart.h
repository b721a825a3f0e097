#pragma once
// A scene opened directly (--scene), without the start scene before it, still finds what the
// start scene's bridge would have made: the global object with the app's identity and query
// string, and the age facts the age gate stored. Does nothing once the global object exists.
namespace vx {
class World;
}

namespace vx::scenes {

void standInForStartScene(World& world);

}  // namespace vx::scenes
