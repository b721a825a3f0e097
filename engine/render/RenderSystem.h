#pragma once
// Gathers the 3D scene every frame into a SceneDrawList and hands it to the renderer:
// the main camera (Camera::main), the enabled lights, the active scene's RenderSettings and
// every enabled renderer on an active object with its world matrix. The platform's current
// quality level caps the lights and how far away things are drawn. Renderers sharing mesh,
// sub-mesh and material become one instanced draw; transparent ones are sorted back to front
// by distance from the camera. Renderers whose bounds lie outside the camera's view are left
// out. The lists are reused, so a steady frame allocates nothing. When a scene has been
// built, the renderer prepares every material of its renderers (active or not), so that the
// first frame drawing them does not pay for their first use.
#include <map>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/gfx/SceneDrawList.h"
#include "engine/render/RenderSettings.h"

namespace vx {

class Camera;
class Light;
class RenderComponent;

class RenderSystem final : public WorldSystem {
public:
    // The world's render system, added to it when missing.
    static RenderSystem& of(World& world);

    // The settings of the world's active scene, made with the defaults on first use.
    RenderSettings& settings(const World& world);

    // Builds the draw list without drawing (renderScene() does this, then draws).
    void buildDrawList(World& world, float aspect);
    const SceneDrawList& drawList() const { return list_; }

    void renderScene(World& world, Renderer& renderer) override;
    void afterFrame(World& world) override;
    void sceneBuilt(World& world, const SceneInfo& scene) override;

private:
    struct Entry {
        const MeshPtr* mesh;          // owned by the renderer for the frame
        const MaterialPtr* material;  // likewise
        int subMesh;
        int queue;
        int shader;
        float distance;  // squared, from the camera
        Mat4 matrix;
    };
    struct ViewPlanes;
    void gatherLights(World& world, int maxLights);
    void gatherEntries(World& world, const Camera& camera, float drawDistance);
    void addEntries(const RenderComponent& renderer, Vec3 cameraPosition, const ViewPlanes& view, float drawDistance);
    void buildItems();
    // Gives every list the room the world's renderers and lights could fill, those inactive or
    // out of view included, whenever their number changes: a pooled object coming back into
    // play or into view then finds room waiting, and a steady frame never grows a list.
    void reserveForEveryRenderer(const World& world);

    SceneDrawList list_;
    std::vector<Entry> entries_;
    std::vector<RenderComponent*> renderers_;
    std::vector<Light*> lightComponents_;
    std::vector<const Entry*> order_;
    size_t reservedRenderers_ = 0, reservedLights_ = 0;
    std::map<int, RenderSettings> settings_;  // by scene handle
};

}  // namespace vx
