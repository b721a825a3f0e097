#pragma once
// Builds flat-shaded, vertex-coloured meshes from simple solids. Every face gets its own
// vertices with the face normal, which gives the crisp low-poly look that stays readable on a
// phone. Solids are placed by a transform (position, rotation, scale) in the mesh's space.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/gfx/Mesh.h"

namespace vx::models {

struct Place {
    Place() = default;
    explicit Place(Vec3 position, Quat rotation = {}, Vec3 scale = Vec3::one())
        : position(position), rotation(rotation), scale(scale) {}
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    Vec3 apply(Vec3 p) const { return position + rotation * vx::scale(p, scale); }
};

class MeshBuilder {
public:
    // A triangle, counter-clockwise as seen from its front.
    void triangle(Vec3 a, Vec3 b, Vec3 c, Color color);
    void triangle(Vec3 a, Vec3 b, Vec3 c, Color color, Vec2 ua, Vec2 ub, Vec2 uc);
    // A quad a-b-c-d, counter-clockwise as seen from its front.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);

    // An axis-aligned box of the given size around the origin of place.
    void box(const Place& place, Vec3 size, Color color);
    void box(Vec3 center, Vec3 size, Color color) { box(Place{center}, size, color); }
    // A box whose top face is a lighter shade of its colour, for stone and wood.
    void slab(Vec3 center, Vec3 size, Color side, Color top);
    // A prism standing on the xz plane of place: radii at bottom and top (a cone when the top
    // radius is 0), segments sides.
    void prism(const Place& place, float bottomRadius, float topRadius, float height, int segments, Color color);
    // A low-poly sphere (latitude rings × longitude segments).
    void sphere(const Place& place, float radius, int rings, int segments, Color color);
    // A coin-like disc on the xy plane, facing ±z: rim of segments sides and depth thickness.
    void disc(const Place& place, float radius, float thickness, int segments, Color face, Color rim);
    // A flat rectangle on the xz plane facing up, uv 0..uvScale.
    void plane(const Place& place, Vec2 size, Color color, float uvScale = 1);
    // A rectangle on the xy plane facing +z with uv 0..1 (billboards).
    void card(const Place& place, Vec2 size, Color color);

    // Appends another builder's triangles.
    void append(const MeshBuilder& other);

    MeshPtr build(std::string name) const;

private:
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Color> colors_;
    std::vector<Vec2> uv_;
};

// Colour helpers for the palette.
Color shade(Color c, float factor);
Color rgb(int r, int g, int b);

}  // namespace vx::models
