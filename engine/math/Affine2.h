/*
 * Builds, combines and inverts 2D transforms. A product applies its right-hand factor first, so
 * the pivot helpers read from right to left: bring the pivot to the origin, transform, move it
 * back.
 */
#pragma once
// A 2D affine transform for the GUI matrix: p' = (a*x + c*y + tx, b*x + d*y + ty).
#include "engine/math/Math.h"

namespace vx {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 inverse() const {
        float det = a * d - b * c;
        // A matrix that flattens the plane, such as a scale with a zero factor, has no inverse;
        // the identity is returned instead of dividing by zero.
        if (std::fabs(det) < 1e-12f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The new translation is the inverted linear part applied to (-tx, -ty): scale 2 with tx =
        // 10 gives ia = 0.5 and tx = -5.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    constexpr bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    constexpr bool operator==(const Affine2&) const = default;

    static constexpr Affine2 translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 rotate(float degrees) {
        float r = degrees * kDeg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        // GUI space has y downwards, so a positive angle turns clockwise on screen.
        return {cs, sn, -sn, cs, 0, 0};
    }
    static Affine2 rotateAround(float degrees, Vec2 pivot) {
        return translate(pivot) * rotate(degrees) * translate({-pivot.x, -pivot.y});
    }
    static Affine2 scaleAround(Vec2 s, Vec2 pivot) {
        return translate(pivot) * scale(s) * translate({-pivot.x, -pivot.y});
    }
};

}  // namespace vx
