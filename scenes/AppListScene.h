#pragma once
// The "applist" scene: the maker's other apps as a grid of buttons that open their store pages,
// with an exit button (also on the Back key) and a back-to-menu icon that return to the home
// scene. The title screen's "more games" button opens it.
namespace vx {
class World;
}

namespace vx::scenes {

void buildAppListScene(World& world, int homeScene);

}  // namespace vx::scenes
