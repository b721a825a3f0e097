#pragma once
// The triangle data of a mesh prepared for blowing it apart: each source triangle becomes a
// piece of 6 vertices, the 3 front ones and 3 back ones that repeat them in reverse order with
// negated normals and tangents, so that a piece is seen from both sides.
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace vx {

enum class ExplosionType { Visual = 0, Physics = 1 };

struct MeshExplosionPreparation {
    MeshPtr startMesh;                      // visual: every piece in one mesh, 6 vertices each
    std::vector<Vec3> triangleNormals;      // per triangle: the unit direction it flies in
    std::vector<Vec3> triangleCentroids;    // per triangle, in the object's space
    int totalFrontTriangles = 0;
    std::vector<MeshPtr> physicsMeshes;     // physics: one 6-vertex mesh per triangle
    std::vector<Quat> rotations;            // physics: turns the up axis into the face normal
    std::vector<int> frontMeshTrianglesPerSubMesh;  // physics: triangles per source sub-mesh

    bool preparedFor(ExplosionType type) const {
        return type == ExplosionType::Physics ? !physicsMeshes.empty() : static_cast<bool>(startMesh);
    }
};

}  // namespace vx
