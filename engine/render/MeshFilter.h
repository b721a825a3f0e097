#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include "engine/core/Component.h"
#include "engine/gfx/Mesh.h"

namespace vx {

class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshPtr mesh) : mesh(std::move(mesh)) {}
    MeshPtr mesh;
};

}  // namespace vx
