#pragma once
// An engine service that takes part in the frame (network polling, physics, 3D drawing, the
// UI layer). The World calls each system at its points of the frame, in the order added.
namespace vx {

class Component;
class Renderer;
class World;
struct SceneInfo;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void beforeUpdate(World&) {}                  // step 1, after input
    virtual void fixedUpdate(World&) {}                   // step 5
    virtual void renderScene(World&, Renderer&) {}        // step 6, before the UI and GUI
    virtual void renderUi(World&, Renderer&) {}           // step 6, between scene and GUI
    virtual void renderOverGui(World&, Renderer&) {}      // step 6, after the GUI
    // Step 6, last: the device's own views, over everything the app draws. While the app is
    // suspended its picture does not change, so the steps before may draw it only once.
    virtual void renderOverApp(World&, Renderer&) {}
    virtual void afterFrame(World&) {}                    // after step 8
    // When a scene's build has made all its objects, as its last load step, before it is
    // activated (a background load's objects are still staged).
    virtual void sceneBuilt(World&, const SceneInfo&) {}
    // Once for every destroyed component, after its onDestroy() and before it is freed.
    virtual void onComponentDestroyed(World&, Component&) {}
};

}  // namespace vx
