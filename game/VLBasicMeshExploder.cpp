/*
 * Splits a mesh into separate triangle pieces ahead of time and throws them apart on request.
 * Prepare() does the costly work once per mesh and explosion type and shares the result through a
 * cache belonging to the world; Explode() then reads that result, so it does nothing until a
 * preparation has succeeded. A visual explosion is one new object whose single mesh is handed to
 * VLBasicMeshExplosion. A physics explosion is one object per triangle, each with its own mesh,
 * collider and rigid body. Triangles are numbered across all sub-meshes, and the arrays of the
 * preparation share that numbering.
 */
#include "game/VLBasicMeshExploder.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/AutoDestruct.h"
#include "game/DestroyOnFadeCompletion.h"
#include "game/MaterialFade.h"
#include "game/RandomUnitVector.h"
#include "game/VLBasicMeshExplosion.h"
#include "shell/RunState.h"

namespace vx {

namespace {

struct ExploderClassState {
    VLBasicMeshExploder::Cache cache;
};

// Rigid bodies spin no faster than this (radians per second), whatever they are given.
constexpr float kMaxAngularSpeed = 7;

// The shortest rotation that turns direction `from` into direction `to`.
Quat fromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = from.normalized(), b = to.normalized();
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
    const float d = std::clamp(dot(a, b), -1.0f, 1.0f);
    if (d > 0.99999f) return Quat::identity();
    // Opposite directions have a zero cross product, so an axis perpendicular to `a` must be found
    // instead. If `a` itself lies along the right axis the first attempt is zero too, and the up
    // axis serves.
    if (d < -0.99999f) {
        Vec3 axis = cross(a, Vec3::right());
        if (axis.length() < 1e-4f) axis = cross(a, Vec3::up());
        return Quat::angleAxis(180, axis);
    }
    return Quat::angleAxis(std::acos(d) * kRad2Deg, cross(a, b));
}

// Equal bounds return without drawing, so they do not advance the generator. Otherwise min 2, max
// 6 and a drawn 0.25 give 3.
float drawBetween(Random& random, float min, float max) { return min == max ? min : min + (max - min) * random.value(); }

// The attribute arrays of the pieces, each present only when the source mesh has it.
struct PieceAttributes {
    std::vector<Vec3> vertices, normals;
    std::vector<Vec4> tangents;
    std::vector<Vec2> uv, uv2;
    std::vector<Color> colors;

    // An empty array marks an attribute the source lacks, and the methods below test for that
    // before indexing. With a count of 0 all arrays stay empty.
    PieceAttributes(const Mesh& source, size_t count) : vertices(count) {
        if (!source.normals().empty()) normals.resize(count);
        if (!source.tangents().empty()) tangents.resize(count);
        if (!source.uv().empty()) uv.resize(count);
        if (!source.uv2().empty()) uv2.resize(count);
        if (!source.colors().empty()) colors.resize(count);
    }

    // Front vertex `out` (0..2 of a piece) from source vertex `in`: position, normal, tangent.
    void front(const Mesh& source, size_t out, uint32_t in, Quat turn, Vec3 origin) {
        // The origin is subtracted before turning, so a physics piece turns about its centroid,
        // which becomes the piece's own origin. The visual case passes the identity and a zero
        // origin, which leaves positions unchanged.
        vertices[out] = turn * (source.vertices()[in] - origin);
        if (!normals.empty()) normals[out] = turn * source.normals()[in];
        if (!tangents.empty()) {
            const Vec4 t = source.tangents()[in];
            // Only the direction is turned; w holds the handedness of the tangent, which a
            // rotation does not change.
            tangents[out] = Vec4::from(turn * t.xyz(), t.w);
        }
    }
    // Texture coordinates and colours, for front and back vertices alike.
    void surface(const Mesh& source, size_t out, uint32_t in) {
        if (!uv.empty()) uv[out] = source.uv()[in];
        if (!uv2.empty()) uv2[out] = source.uv2()[in];
        if (!colors.empty()) colors[out] = source.colors()[in];
    }
    void writeTo(Mesh& mesh) const {
        mesh.setVertices(vertices);
        if (!normals.empty()) mesh.setNormals(normals);
        if (!tangents.empty()) mesh.setTangents(tangents);
        if (!uv.empty()) mesh.setUv(uv);
        if (!uv2.empty()) mesh.setUv2(uv2);
        if (!colors.empty()) mesh.setColors(colors);
    }
};

// Pieces do not share vertices, so their indices simply count up: first 6 and count 6 give 6 to
// 11.
std::vector<uint32_t> consecutive(uint32_t first, uint32_t count) {
    std::vector<uint32_t> indices(count);
    for (uint32_t i = 0; i < count; ++i) indices[i] = first + i;
    return indices;
}

}  // namespace

VLBasicMeshExploder::Cache& VLBasicMeshExploder::cache(World& world) { return runState<ExploderClassState>(world).cache; }

// After either error the preparation is left untouched, so unless Prepare() has been called
// separately Explode() returns null.
void VLBasicMeshExploder::start() {
    MeshFilter* filter = object().getComponent<MeshFilter>();
    if (!filter) {
        world().log().error(std::string(ComponentName) + " must be placed on an object that has a MeshFilter component.");
        return;
    }
    if (!filter->mesh) {
        world().log().error(std::string(ComponentName) + ": the MeshFilter of " + objectName() + " holds no mesh.");
        return;
    }
    Prepare(filter->mesh, true);
}

void VLBasicMeshExploder::Prepare(const MeshPtr& oldMesh, bool cachePreparation) {
    if (!oldMesh) return;
    Cache& shared = cache(world());
    // An entry prepared for the other explosion type does not count as a hit; it is rebuilt below
    // and, if caching is on, replaced.
    if (auto it = shared.find(oldMesh); it != shared.end() && it->second.preparedFor(type)) {
        preparation = it->second;
        return;
    }
    const Mesh& source = *oldMesh;
    const int n = source.triangleCount();
    // Each triangle takes 6 vertices: 10922 triangles make 65532 and pass, 10923 make 65538 and
    // are refused. The previous preparation is then kept.
    if (6 * n >= 65535) {
        world().log().error("The mesh has too many triangles to explode. It must have " + std::to_string(kMaxTriangles) +
                            " or fewer triangles.");
        return;
    }
    const bool physics = type == ExplosionType::Physics;
    MeshExplosionPreparation prep;
    prep.totalFrontTriangles = n;
    prep.triangleCentroids.resize(static_cast<size_t>(n));
    prep.triangleNormals.resize(static_cast<size_t>(n));
    // Physics pieces each get arrays of their own in the loop, so the shared ones are left empty.
    PieceAttributes all(source, physics ? 0 : 6 * static_cast<size_t>(n));

    size_t t = 0;
    for (int s = 0; s < source.subMeshCount(); ++s) {
        const std::vector<uint32_t>& indices = source.triangles(s);
        // explodePhysics() walks the pieces by these counts, so they have to add up to the number
        // of pieces built here.
        if (physics) prep.frontMeshTrianglesPerSubMesh.push_back(static_cast<int>(indices.size() / 3));
        for (size_t k = 0; k + 2 < indices.size(); k += 3, ++t) {
            const uint32_t corners[3] = {indices[k], indices[k + 1], indices[k + 2]};
            const Vec3 a = source.vertices()[corners[0]], b = source.vertices()[corners[1]], c = source.vertices()[corners[2]];
            if (!physics) {
                for (size_t j = 0; j < 3; ++j) {
                    all.front(source, 6 * t + j, corners[j], Quat::identity(), {});
                    all.surface(source, 6 * t + j, corners[j]);
                    // The back takes the corners in reverse: for corners 10, 11, 12 the vertices
                    // 3, 4, 5 of the piece use 12, 11, 10. This must match the order in which the
                    // back positions are filled, or the texture would be mirrored onto wrong
                    // corners.
                    all.surface(source, 6 * t + 3 + j, corners[2 - j]);
                }
                continue;
            }
            const Vec3 face = cross(b - a, c - a);
            const Vec3 centroid = (a + b + c) / 3.0f;
            // Lays the triangle flat with its face normal along the up axis, so that its bounds
            // are thin in y and a box collider fits it closely. The opposite rotation stored next
            // stands it up again at the explosion.
            const Quat flat = fromToRotation(face, Vec3::up());
            prep.rotations.push_back(fromToRotation(Vec3::up(), face));
            prep.triangleCentroids[t] = centroid;
            PieceAttributes piece(source, 6);
            for (size_t j = 0; j < 3; ++j) {
                piece.front(source, j, corners[j], flat, centroid);
                piece.surface(source, j, corners[j]);
                piece.surface(source, 3 + j, corners[2 - j]);
            }
            VLBasicMeshExplosion::SetBackTriangleVertices(piece.vertices, piece.normals, piece.tangents, 1);
            auto mesh = std::make_shared<Mesh>(source.name + " piece");
            piece.writeTo(*mesh);
            mesh->setTriangles(consecutive(0, 6));
            prep.physicsMeshes.push_back(std::move(mesh));
        }
    }

    Vec3 center;
    if (!physics) {
        // The back vertices are filled now too, so that the bounds hold the pieces only.
        VLBasicMeshExplosion::SetBackTriangleVertices(all.vertices, all.normals, all.tangents, n);
        auto mesh = std::make_shared<Mesh>(source.name + " exploded");
        all.writeTo(*mesh);
        uint32_t first = 0;
        for (int s = 0; s < source.subMeshCount(); ++s) {
            // Three source indices become six, front and back, so a sub-mesh with 12 indices takes
            // 24 consecutive ones. Pieces were written in sub-mesh order, which lets each sub-mesh
            // own one unbroken range.
            const auto count = static_cast<uint32_t>(source.triangles(s).size() * 2);
            mesh->setTriangles(consecutive(first, count), s);
            first += count;
        }
        // Otherwise the centre stays at the origin of the object's space, as it does for physics.
        if (useMeshBoundsCenter) center = mesh->bounds.center;
        prep.startMesh = std::move(mesh);
    }

    const bool flyAlongNormals = useNormals && !source.normals().empty();
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        if (!physics) {
            const std::vector<Vec3>& v = prep.startMesh->vertices();
            // Just the three front vertices are averaged, since the back ones repeat the same
            // positions.
            prep.triangleCentroids[i] = (v[6 * i] + v[6 * i + 1] + v[6 * i + 2]) / 3.0f;
        }
        if (flyAlongNormals) {
            const std::vector<Vec3>& normals = physics ? prep.physicsMeshes[i]->normals() : prep.startMesh->normals();
            const size_t first = physics ? 0 : 6 * i;
            prep.triangleNormals[i] = (normals[first] + normals[first + 1] + normals[first + 2]).normalized();
        } else {
            // Pieces fly away from the centre: a centroid at (0, 3, 4) with the centre at the
            // origin gives (0, 0.6, 0.8).
            prep.triangleNormals[i] = (prep.triangleCentroids[i] - center).normalized();
        }
    }
    // The copy has to come first, because the next line moves prep away. Copies share the meshes
    // through their pointers, so changing one changes it for other users of the cache entry.
    preparation = prep;
    if (cachePreparation) shared[oldMesh] = std::move(prep);
}

SceneObject& VLBasicMeshExploder::setUpPiece(bool withFading) {
    SceneObject& piece = world().createObject(objectName() + " (Mesh Explosion)");
    piece.setPosition(object().position());
    piece.setRotation(object().rotation());
    piece.addComponent<MeshFilter>();
    auto& renderer = piece.addComponent<MeshRenderer>();
    if (const MeshRenderer* own = object().getComponent<MeshRenderer>()) {
        renderer.receiveShadows = own->receiveShadows;
        renderer.materials = own->materials;
    }
    // A fadeTime of 0 turns off the fade and, with it, the destruction that waits for the fade to
    // complete.
    if (withFading && fadeTime != 0) {
        auto& fade = piece.addComponent<MaterialFade>();
        fade.waitTime = fadeWaitTime;
        fade.fadeTime = fadeTime;
        fade.swapShaders = !shadersAlreadyHandleTransparency;
        piece.addComponent<DestroyOnFadeCompletion>();
    }
    return piece;
}

// Returns the new object for a visual explosion. Null can mean that nothing was prepared, but it
// is also the normal result of a physics explosion, which has no single object to return. The type
// must still be the one that was prepared.
SceneObject* VLBasicMeshExploder::Explode() {
    if (!preparation.startMesh && preparation.physicsMeshes.empty()) return nullptr;
    if (type == ExplosionType::Physics) {
        world().build([&] { explodePhysics(); });
        return nullptr;
    }
    SceneObject* piece = nullptr;
    world().build([&] {
        piece = &setUpPiece(true);
        piece->addComponent<VLBasicMeshExplosion>().Go(preparation, minSpeed, maxSpeed, minRotationSpeed,
                                                        maxRotationSpeed, useGravity);
    });
    return piece;
}

void VLBasicMeshExploder::explodePhysics() {
    const MeshRenderer* own = object().getComponent<MeshRenderer>();
    const Vec3 position = object().position();
    const Quat rotation = object().rotation();
    Random& random = world().random();
    size_t t = 0;
    for (size_t s = 0; s < preparation.frontMeshTrianglesPerSubMesh.size(); ++s) {
        // One instance of the sub-mesh's material for all its pieces, faded by the first one.
        MaterialPtr material;
        if (own && !own->materials.empty()) {
            // Sub-meshes beyond the end of the material list use its last entry: with 2 materials,
            // sub-mesh 3 takes index 1.
            const MaterialPtr& shared = own->materials[std::min(s, own->materials.size() - 1)];
            if (shared) material = std::make_shared<Material>(*shared);
        }
        for (int k = 0; k < preparation.frontMeshTrianglesPerSubMesh[s]; ++k, ++t) {
            SceneObject& piece = setUpPiece(k == 0);
            // A filled list keeps MaterialFade from cloning the renderer's materials. It therefore
            // fades the very instance that all pieces of this sub-mesh show, and one fade serves
            // them all.
            if (auto* fade = piece.getComponent<MaterialFade>()) fade->materials = {material};
            // The other pieces have no fade to end them, so a timer of the same total length does:
            // a wait of 3 and a fade of 2 give 5 seconds.
            if (k != 0 && fadeTime != 0) piece.addComponent<AutoDestruct>().timeBeforeDestruct = fadeWaitTime + fadeTime;
            piece.getComponent<MeshRenderer>()->materials = {material};
            piece.setPosition(rotation * preparation.triangleCentroids[t] + position);
            // Read from right to left: the stored rotation stands the flat piece up in the
            // object's space, then the object's own rotation is applied.
            piece.setRotation(rotation * preparation.rotations[t]);
            const MeshPtr& mesh = preparation.physicsMeshes[t];
            piece.getComponent<MeshFilter>()->mesh = mesh;

            const float spin = drawBetween(random, minRotationSpeed, maxRotationSpeed);
            Vec3 angular = Quat::angleAxis(spin, randomUnitVector(random)).eulerAngles();
            // Shortens the vector but keeps its axis: (0, 14, 0) becomes (0, 7, 0).
            if (angular.length() > kMaxAngularSpeed) angular = angular.normalized() * kMaxAngularSpeed;
            const float speed = drawBetween(random, minSpeed, maxSpeed);
            const Vec3 size = mesh->bounds.size();
            // The flat mesh has next to no height, so colliderThickness supplies it. The box sits
            // at the centre of the bounds, which in general differs from the centroid at the
            // piece's origin.
            piece.addComponent<BoxCollider>(mesh->bounds.center, Vec3{size.x, colliderThickness, size.z});
            auto& body = piece.addComponent<Rigidbody>();
            body.setUseGravity(useGravity);
            body.setAngularVelocity(angular);
            body.setVelocity(preparation.triangleNormals[t] * speed);
            body.setDensity(1);
        }
    }
}

}  // namespace vx
