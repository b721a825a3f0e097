#pragma once
// The visual explosion: one object whose mesh holds every triangle of the exploded mesh as a
// double-sided piece. Each frame every piece moves along its direction at its own speed (and
// falls under the world's gravity when asked) and spins about its own axis; the back vertices
// follow the front ones. VLBasicMeshExploder adds it and calls Go().
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Vec4.h"
#include "game/MeshExplosionPreparation.h"

namespace vx {

class VLBasicMeshExplosion : public Component {
public:
    static constexpr const char* ComponentName = "VLBasicMeshExplosion";

    MeshExplosionPreparation preparation;
    MeshPtr mesh;  // this explosion's own copy of the prepared start mesh
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec4> tangents;
    std::vector<Vec3> triangleRotationAxes;
    std::vector<float> triangleSpeeds;
    std::vector<float> triangleRotationSpeeds;
    std::vector<Vec3> triangleCurrentCentroids;
    bool useGravity = false;
    float explosionTime = 0;

    // Draws each piece's axis, speed and spin, takes a copy of the start mesh and runs the
    // first step at once.
    void Go(const MeshExplosionPreparation& prep, float minSpeed, float maxSpeed, float minRotationSpeed,
            float maxRotationSpeed, bool useGravity);

    // Vertex 6i + 3 + j takes the position of vertex 6i + 2 - j and its negated normal and
    // tangent (those only when present), for every triangle i and j = 0, 1, 2.
    static void SetBackTriangleVertices(std::vector<Vec3>& vertices, std::vector<Vec3>& normals,
                                        std::vector<Vec4>& tangents, int totalFrontTriangles);

    void update() override;

private:
    void step(float dt);
};

}  // namespace vx
