#pragma once
// Small scene pieces for the 3D tests: a cube and a quad with outward normals, and objects
// carrying a mesh renderer or the main camera.
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace vx::test {

// A cube of edge 2 around the origin, every face wound to face outwards, uv 0..1 per face.
inline MeshPtr cubeMesh() {
    auto mesh = std::make_shared<Mesh>("cube");
    std::vector<Vec3> v;
    std::vector<Vec2> uv;
    std::vector<uint32_t> t;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 w = cross(n, u);  // u x w = n: the corners below wind to face n
        auto base = static_cast<uint32_t>(v.size());
        v.insert(v.end(), {n - u - w, n + u - w, n + u + w, n - u + w});
        uv.insert(uv.end(), {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
        t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->setVertices(v);
    mesh->setUv(uv);
    mesh->setTriangles(t);
    mesh->recalculateNormals();
    mesh->recalculateBounds();
    return mesh;
}

// A 2 x 2 quad in the xy plane facing -z (towards a camera that looks north), uv 0..1.
inline MeshPtr quadMesh() {
    auto mesh = std::make_shared<Mesh>("quad");
    std::vector<Vec3> v{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    std::vector<Vec2> uv{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::vector<uint32_t> t{0, 1, 2, 0, 2, 3};
    mesh->setVertices(v);
    mesh->setUv(uv);
    mesh->setTriangles(t);
    mesh->recalculateNormals();
    mesh->recalculateBounds();
    return mesh;
}

inline MeshRenderer& addMeshObject(World& world, const std::string& name, MeshPtr mesh, MaterialPtr material,
                                   Vec3 position, Quat rotation = {}, Vec3 scale = Vec3::one()) {
    SceneObject& o = world.createObject(name);
    o.localPosition = position;
    o.localRotation = rotation;
    o.localScale = scale;
    o.addComponent<MeshFilter>(std::move(mesh));
    return o.addComponent<MeshRenderer>(std::move(material));
}

inline Camera& addMainCamera(World& world, Vec3 position = {}, Quat rotation = {}) {
    SceneObject& o = world.createObject("Main Camera");
    o.localPosition = position;
    o.localRotation = rotation;
    return o.addComponent<Camera>();
}

}  // namespace vx::test
