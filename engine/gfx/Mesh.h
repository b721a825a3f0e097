#pragma once
// Triangle geometry: per-vertex positions, normals, tangents, two uv sets and colours, and
// one or more sub-meshes (index lists, one material each). Every change bumps version() so
// that renderers re-upload vertex data that changes from frame to frame.
//
// Winding: the world is left-handed (x east, y up, z north), and a triangle (a, b, c) faces
// the side its normal (b - a) x (c - a) points to; seen from that side its corners run
// clockwise. Back faces are culled unless the material says otherwise.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/gfx/Vec4.h"

namespace vx {

// An axis-aligned box given by its centre and half size.
struct Bounds {
    Vec3 center;
    Vec3 extents;
    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool contains(Vec3 p) const;
    void encapsulate(Vec3 p);
    static Bounds fromMinMax(Vec3 lo, Vec3 hi);
    bool operator==(const Bounds&) const = default;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    std::string name;

    // Attribute arrays are either empty (absent) or one entry per vertex.
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec4>& tangents() const { return tangents_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Vec2>& uv2() const { return uv2_; }
    const std::vector<Color>& colors() const { return colors_; }
    // Setters copy into the mesh's own storage (reusing its capacity) and bump the version;
    // setVertices() also recalculates the bounds.
    void setVertices(std::span<const Vec3> v);
    void setNormals(std::span<const Vec3> n);
    void setTangents(std::span<const Vec4> t);
    void setUv(std::span<const Vec2> uv);
    void setUv2(std::span<const Vec2> uv);
    void setColors(std::span<const Color> c);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // Room for this many positions, uvs and colours and indices of the first sub-mesh, for a
    // mesh refilled every frame up to a known size (particles): the refills then allocate nothing.
    void reserve(size_t vertices, size_t indices);

    // Sub-meshes: index triples into the vertex arrays. A new mesh has one empty sub-mesh.
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void setSubMeshCount(int count);  // at least 1; new sub-meshes are empty
    void setTriangles(std::span<const uint32_t> indices, int subMesh = 0);  // grows the count as needed
    const std::vector<uint32_t>& triangles(int subMesh = 0) const;
    std::vector<uint32_t> allTriangles() const;  // every sub-mesh in order
    int triangleCount() const;                   // over all sub-meshes
    int triangleCount(int subMesh) const;

    // Empties every array and leaves one empty sub-mesh.
    void clear();

    // Used to cull what the camera cannot see: keep it around the vertices.
    Bounds bounds;
    void recalculateBounds();
    // Area-weighted face normals summed at each vertex (vertices are not welded).
    void recalculateNormals();

    uint64_t version() const { return version_; }
    // For callers that change data through other means; the setters call it themselves.
    void markChanged() { ++version_; }

private:
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec4> tangents_;
    std::vector<Vec2> uv_;
    std::vector<Vec2> uv2_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> subMeshes_ = std::vector<std::vector<uint32_t>>(1);
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace vx
