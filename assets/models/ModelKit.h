#pragma once
// What every model builder shares: the materials (one per look, so renderers that share a
// mesh and a material draw as one instanced batch), the particle dot and the helpers that put
// a mesh on a scene object.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"

namespace vx::models {

struct ModelKit {
    MaterialPtr flat;       // lit, vertex colours
    MaterialPtr glow;       // unlit, vertex colours (sun, bonus cores)
    MaterialPtr particles;  // transparent unlit with a soft dot
    MaterialPtr shield;     // transparent lit bubble

    static ModelKit make();
};

// A mesh drawn on the object itself.
void addMesh(SceneObject& object, const MeshPtr& mesh, const MaterialPtr& material);
// A child object carrying a mesh.
SceneObject& addMeshChild(SceneObject& parent, std::string name, const MeshPtr& mesh, const MaterialPtr& material,
                          Vec3 localPosition = {});

}  // namespace vx::models
