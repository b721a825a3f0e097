/*
 * Stores a mesh's vertex arrays and index lists, and derives its bounds and normals from them.
 * Setting positions refreshes the bounds at once, while normals are rebuilt only on request, from
 * the positions and indices held at that moment. Arrays may arrive in any order, because lengths
 * and indices are not compared on the way in. Setters bump the version that renderers watch.
 */
#include "engine/gfx/Mesh.h"

#include <algorithm>

namespace vx {

// Inclusive on all six faces, so the corners min() and max() count as inside.
bool Bounds::contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::encapsulate(Vec3 p) {
    Vec3 lo = min(), hi = max();
    *this = fromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                       {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
}

// Corners 2 and 6 on one axis give centre 4 and half size 2. lo must not exceed hi, or the extents
// turn negative and contains() matches nothing.
Bounds Bounds::fromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

namespace {

// Grows geometrically: assign() alone reallocates to the exact size, so a mesh refilled every
// frame with a rising count (particles) would allocate on every new size.
template <class T>
void assign(std::vector<T>& to, std::span<const T> from) {
    // With a capacity of 100, a request for 101 reserves 200 and a request for 500 reserves 500.
    if (from.size() > to.capacity()) to.reserve(std::max(from.size(), 2 * to.capacity()));
    to.assign(from.begin(), from.end());
}

}  // namespace

void Mesh::setVertices(std::span<const Vec3> v) {
    assign(vertices_, v);
    recalculateBounds();
    markChanged();
}
void Mesh::setNormals(std::span<const Vec3> n) { assign(normals_, n); markChanged(); }
void Mesh::setTangents(std::span<const Vec4> t) { assign(tangents_, t); markChanged(); }
void Mesh::setUv(std::span<const Vec2> uv) { assign(uv_, uv); markChanged(); }
void Mesh::setUv2(std::span<const Vec2> uv) { assign(uv2_, uv); markChanged(); }
void Mesh::setColors(std::span<const Color> c) { assign(colors_, c); markChanged(); }

void Mesh::reserve(size_t vertices, size_t indices) {
    vertices_.reserve(vertices);
    uv_.reserve(vertices);
    colors_.reserve(vertices);
    // setSubMeshCount() and clear() leave at least one sub-mesh, so front() exists.
    subMeshes_.front().reserve(indices);
}

// Shrinking drops index lists from the end.
void Mesh::setSubMeshCount(int count) {
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
    markChanged();
}

void Mesh::setTriangles(std::span<const uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    // Filling sub-mesh 3 of a mesh that has one grows it to four, with 1 and 2 left empty.
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    assign(subMeshes_[static_cast<size_t>(subMesh)], indices);
    markChanged();
}

const std::vector<uint32_t>& Mesh::triangles(int subMesh) const {
    // Static, so the reference returned for an out-of-range index stays valid after the call.
    static const std::vector<uint32_t> kNone;
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<uint32_t> Mesh::allTriangles() const {
    std::vector<uint32_t> all;
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::triangleCount() const {
    size_t n = 0;
    // Divided per sub-mesh, so leftovers never combine: lists of 4 and 5 indices count 1 + 1
    // triangles, not 3.
    for (const auto& s : subMeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

int Mesh::triangleCount(int subMesh) const { return static_cast<int>(triangles(subMesh).size() / 3); }

void Mesh::clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    uv_.clear();
    uv2_.clear();
    colors_.clear();
    subMeshes_.assign(1, {});
    bounds = {};
    markChanged();
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds = {};
        return;
    }
    // Seeded with a real vertex: starting from zero would stretch the box to the origin.
    Vec3 lo = vertices_.front(), hi = vertices_.front();
    for (Vec3 v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
    normals_.assign(vertices_.size(), Vec3{});
    const auto count = static_cast<uint32_t>(vertices_.size());
    for (const auto& indices : subMeshes_) {
        // Stops before an incomplete last triple: 7 indices yield two triangles.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= count || b >= count || c >= count) continue;
            // The cross product's length is twice the area: larger faces weigh more.
            Vec3 face = cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            normals_[a] += face;
            normals_[b] += face;
            normals_[c] += face;
        }
    }
    // Normalised only after all faces are summed, since doing it earlier would lose the area
    // weights.
    for (Vec3& n : normals_) n = n.normalized();
    markChanged();
}

}  // namespace vx
