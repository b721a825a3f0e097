#pragma once
// One frame of 3D drawing as the render system hands it to a Renderer: the camera, the
// lights, ambient and fog, and the draw calls in order. Each item draws one sub-mesh with one
// material for instanceCount instances, whose model matrices are instanceMatrices
// [firstInstance, firstInstance + instanceCount). Items are in drawing order: background,
// opaque geometry grouped by shader, material and mesh, then transparent back to front.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gfx/FogSettings.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/math/Math.h"

namespace vx {

struct DrawLight {
    Vec3 direction;  // the way the light travels, unit length
    Color color;     // colour x intensity
};

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    int subMesh = 0;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 1;
};

struct RenderStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int instances = 0;
    RenderStats& operator+=(const RenderStats& o) {
        drawCalls += o.drawCalls;
        triangles += o.triangles;
        instances += o.instances;
        return *this;
    }
};

struct SceneDrawList {
    static constexpr int kMaxLights = 4;

    bool hasCamera = false;  // nothing is drawn without one
    Mat4 view;
    Mat4 projection;
    Vec3 cameraPosition;
    Color clearColor;
    Color ambientLight;
    FogSettings fog;  // the scene's
    std::vector<DrawLight> lights;  // at most kMaxLights, brightest kept
    std::vector<DrawItem> items;
    std::vector<Mat4> instanceMatrices;

    void clear();
    RenderStats stats() const;
};

}  // namespace vx
