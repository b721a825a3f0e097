/*
 * Turns simple solids into triangles and finally into a Mesh. Every shape ends up in the full
 * triangle() overload, which appends three entries to each of the four arrays; these must stay
 * equally long, since entry i of each describes vertex i. Shapes pass their corners through Place
 * first, so normals are computed from the final positions and stay right under uneven scaling.
 * Corner order decides which way a face looks. build() copies the arrays out, and the builder can
 * go on being used.
 */
#include "assets/models/MeshBuilder.h"

#include <cmath>

namespace vx::models {

Color shade(Color c, float factor) {
    return {std::min(c.r * factor, 1.0f), std::min(c.g * factor, 1.0f), std::min(c.b * factor, 1.0f), c.a};
}

Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Color color) { triangle(a, b, c, color, {0, 0}, {1, 0}, {1, 1}); }

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Color color, Vec2 ua, Vec2 ub, Vec2 uc) {
    // The corner order sets the normal: (0,0,0), (0,0,1), (1,0,0) gives (0,1,0), facing up.
    // Swapping two corners flips it.
    Vec3 n = cross(b - a, c - a).normalized();
    for (Vec3 p : {a, b, c}) {
        positions_.push_back(p);
        normals_.push_back(n);
        colors_.push_back(color);
    }
    uv_.push_back(ua);
    uv_.push_back(ub);
    uv_.push_back(uc);
}

// Split along the diagonal a-c, with a normal for each half, so the four corners should lie in one
// plane or a crease will show.
void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    triangle(a, b, c, color, {0, 0}, {1, 0}, {1, 1});
    triangle(a, c, d, color, {0, 0}, {1, 1}, {0, 1});
}

// The lambda takes signs, not coordinates: (1, 1, 1) is the corner at half the size along each
// axis. A Place that mirrors one axis would turn the faces inside out.
void MeshBuilder::box(const Place& place, Vec3 size, Color color) {
    Vec3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return place.apply({x * h.x, y * h.y, z * h.z}); };
    // Top and bottom first, then the four sides; each seen from outside.
    quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), color);
    quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), shade(color, 0.6f));
    quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), color);
    quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), color);
    quad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), color);
    quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), color);
}

void MeshBuilder::slab(Vec3 center, Vec3 size, Color side, Color top) {
    // A separate builder guarantees that entries 0 to 5 are this box's top; in this builder they
    // might belong to an earlier solid. It relies on box() emitting the top face first, as two
    // triangles of three vertices.
    MeshBuilder sides;
    sides.box(Place{center}, size, side);
    // Recolour the first face (the top) of the box.
    for (size_t i = 0; i < 6; ++i) sides.colors_[i] = top;
    append(sides);
}

void MeshBuilder::prism(const Place& place, float bottomRadius, float topRadius, float height, int segments,
                        Color color) {
    // Angle 0 points to +z and grows toward +x. For i = segments it reaches a full turn, which
    // closes the last side against the first.
    auto ring = [&](float r, float y, int i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return place.apply({std::sin(a) * r, y, std::cos(a) * r});
    };
    Vec3 top = place.apply({0, height, 0}), bottom = place.apply({0, 0, 0});
    for (int i = 0; i < segments; ++i) {
        Vec3 b0 = ring(bottomRadius, 0, i), b1 = ring(bottomRadius, 0, i + 1);
        Vec3 t0 = ring(topRadius, height, i), t1 = ring(topRadius, height, i + 1);
        if (topRadius > 0)
            quad(b0, b1, t1, t0, color);
        else
            triangle(b0, b1, top, color);
        // A cone has no top cap, as its sides already meet in the tip. Six segments give 6 * 4 =
        // 24 triangles for a prism and 6 * 2 = 12 for a cone.
        if (topRadius > 0) triangle(top, t0, t1, shade(color, 1.15f));
        triangle(bottom, b1, b0, shade(color, 0.6f));
    }
}

void MeshBuilder::sphere(const Place& place, float radius, int rings, int segments, Color color) {
    auto point = [&](int ring, int seg) {
        // Ring 0 is the lower pole and the last ring the upper one: with 6 rings the steps are 30
        // degrees and ring 3 is the equator.
        float lat = kPi * static_cast<float>(ring) / static_cast<float>(rings) - kPi / 2;
        float lon = 2 * kPi * static_cast<float>(seg) / static_cast<float>(segments);
        Vec3 p{std::cos(lat) * std::sin(lon) * radius, std::sin(lat) * radius, std::cos(lat) * std::cos(lon) * radius};
        return place.apply(p);
    };
    auto uvAt = [&](int ring, int seg) {
        return Vec2{static_cast<float>(seg) / static_cast<float>(segments), static_cast<float>(ring) / static_cast<float>(rings)};
    };
    // At the poles two corners of a patch fall together, so one of its two triangles shrinks to
    // practically nothing. The other still closes the sphere.
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            Vec2 ua = uvAt(r, s), ub = uvAt(r, s + 1), uc = uvAt(r + 1, s + 1), ud = uvAt(r + 1, s);
            triangle(a, b, c, color, ua, ub, uc);
            triangle(a, c, d, color, ua, uc, ud);
        }
}

void MeshBuilder::disc(const Place& place, float radius, float thickness, int segments, Color face, Color rim) {
    float hz = thickness / 2;
    auto ring = [&](float z, int i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return place.apply({std::cos(a) * radius, std::sin(a) * radius, z});
    };
    Vec3 front = place.apply({0, 0, hz}), back = place.apply({0, 0, -hz});
    for (int i = 0; i < segments; ++i) {
        triangle(front, ring(hz, i), ring(hz, i + 1), face);
        // The ring indices are swapped against the front face so that the normal points to -z.
        triangle(back, ring(-hz, i + 1), ring(-hz, i), face);
        quad(ring(-hz, i), ring(-hz, i + 1), ring(hz, i + 1), ring(hz, i), rim);
    }
}

void MeshBuilder::plane(const Place& place, Vec2 size, Color color, float uvScale) {
    float hx = size.x / 2, hz = size.y / 2;
    Vec3 a = place.apply({-hx, 0, -hz}), b = place.apply({-hx, 0, hz}), c = place.apply({hx, 0, hz}),
         d = place.apply({hx, 0, -hz});
    // size.y is the extent along z here. u grows with x and v with z, both up to uvScale, so
    // values above 1 rely on a texture that repeats.
    triangle(a, b, c, color, {0, 0}, {0, uvScale}, {uvScale, uvScale});
    triangle(a, c, d, color, {0, 0}, {uvScale, uvScale}, {uvScale, 0});
}

void MeshBuilder::card(const Place& place, Vec2 size, Color color) {
    // Seen from +z the card's -x side is on the viewer's right, so u grows toward -x.
    float hx = size.x / 2, hy = size.y / 2;
    Vec3 a = place.apply({hx, -hy, 0}), b = place.apply({-hx, -hy, 0}), c = place.apply({-hx, hy, 0}),
         d = place.apply({hx, hy, 0});
    triangle(a, d, c, color, {0, 0}, {0, 1}, {1, 1});
    triangle(a, c, b, color, {0, 0}, {1, 1}, {1, 0});
}

// All four arrays are copied so that they stay in step. o must be a different builder, because a
// vector can't insert a range of its own elements.
void MeshBuilder::append(const MeshBuilder& o) {
    positions_.insert(positions_.end(), o.positions_.begin(), o.positions_.end());
    normals_.insert(normals_.end(), o.normals_.begin(), o.normals_.end());
    colors_.insert(colors_.end(), o.colors_.begin(), o.colors_.end());
    uv_.insert(uv_.end(), o.uv_.begin(), o.uv_.end());
}

MeshPtr MeshBuilder::build(std::string name) const {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->setVertices(positions_);
    mesh->setNormals(normals_);
    mesh->setColors(colors_);
    mesh->setUv(uv_);
    // No vertex is shared, so the indices just count up and each group of three is one triangle.
    std::vector<uint32_t> indices(positions_.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
    mesh->setTriangles(indices);
    // Has to follow setVertices(), since the bounds are taken from the positions.
    mesh->recalculateBounds();
    return mesh;
}

}  // namespace vx::models
