#pragma once
// An engine service that takes part in the frame (network polling, physics, 3D drawing, the
// UI layer). The World calls each system at its points of the frame, in the order added.
namespace vx {

class World;
class Renderer;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void beforeUpdate(World&) {}                  // step 1, after input
    virtual void fixedUpdate(World&) {}                   // step 5
    virtual void renderScene(World&, Renderer&) {}        // step 6, before the UI and GUI
    virtual void renderUi(World&, Renderer&) {}           // step 6, between scene and GUI
    virtual void renderOverlay(World&, Renderer&) {}      // step 6, over the GUI
    virtual void afterFrame(World&) {}                    // after step 8
    virtual void onObjectDestroyed(World&, const void* /*component*/) {}
};

}  // namespace vx
