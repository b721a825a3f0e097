#pragma once
// A small scene that shows the engine at work: objects that move, a task that ticks once a
// second, and a GUI with a button and text in several scripts.
namespace vx {
class World;
}

namespace vx::scenes {

void buildDemoScene(World& world);

}  // namespace vx::scenes
