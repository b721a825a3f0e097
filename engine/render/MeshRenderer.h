#pragma once
// Draws the mesh of the MeshFilter on its object with its materials.
#include "engine/render/RenderComponent.h"

namespace vx {

class MeshRenderer final : public RenderComponent {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr m) { materials.push_back(std::move(m)); }
    const MeshPtr& drawnMesh() const override;
};

}  // namespace vx
