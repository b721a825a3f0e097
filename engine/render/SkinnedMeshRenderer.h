#pragma once
// The renderer of a character's body. Our generated characters are rigid pieces, so the mesh
// is drawn attached to the object's transform as a MeshRenderer would draw it.
#include "engine/render/RenderComponent.h"

namespace vx {

class SkinnedMeshRenderer final : public RenderComponent {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(MeshPtr mesh, MaterialPtr m) : sharedMesh(std::move(mesh)) { materials.push_back(std::move(m)); }
    MeshPtr sharedMesh;
    const MeshPtr& drawnMesh() const override { return sharedMesh; }
};

}  // namespace vx
