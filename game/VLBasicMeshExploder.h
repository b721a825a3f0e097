#pragma once
// Blows its object's mesh apart into its triangles. The triangle data is prepared once per
// mesh, at start, and shared by every object with the same mesh through the class-wide cache
// (per app run). Explode() makes either one object whose animated mesh carries every piece
// (visual type, see VLBasicMeshExplosion) or one physics body with a box collider per triangle
// (physics type). Pieces fade after fadeWaitTime over fadeTime and are then removed.
#include <map>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "game/MeshExplosionPreparation.h"

namespace vx {

class SceneObject;

class VLBasicMeshExploder : public Component {
public:
    static constexpr const char* ComponentName = "VLBasicMeshExploder";
    // The visual type's one mesh holds at most 65534 vertices, 6 per triangle.
    static constexpr int kMaxTriangles = 10922;

    using Cache = std::map<MeshPtr, MeshExplosionPreparation>;
    static Cache& cache(World& world);

    ExplosionType type = ExplosionType::Visual;
    float minSpeed = 1, maxSpeed = 5;
    float minRotationSpeed = 90, maxRotationSpeed = 360;  // degrees per second
    float fadeWaitTime = 0.5f;
    float fadeTime = 2;  // 0: no fading, the pieces stay
    bool useGravity = false;
    float colliderThickness = 0.125f;
    bool useNormals = false;
    bool useMeshBoundsCenter = false;
    bool shadersAlreadyHandleTransparency = false;
    MeshExplosionPreparation preparation;

    void Prepare(const MeshPtr& oldMesh, bool cachePreparation);
    void PrepareWithoutCaching(const MeshPtr& oldMesh) { Prepare(oldMesh, false); }
    // The explosion object (visual type) or null (physics type, or nothing prepared).
    SceneObject* Explode();

    void start() override;

private:
    SceneObject& setUpPiece(bool withFading);
    void explodePhysics();
};

}  // namespace vx
