/*
 * Defines plain float aggregates whose defaults are usable as they stand, such as opaque white and
 * the identity rotation and matrix. Short arithmetic is inline here, and the longer rotation and
 * matrix work is in Math.cpp. Euler angles become quaternions, which turn vectors directly or are
 * converted to matrices for combining with translation and scale. Angles pass through the
 * interface in degrees and are converted to radians just before the trigonometric calls.
 */
#pragma once
// Small value types shared by every engine service: vectors, colours, quaternions,
// 4x4 matrices and screen rectangles. World axes: y up, z north, x east.
#include <algorithm>
#include <cmath>

namespace vx {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison, here and in the other types: results that differ by rounding are unequal,
    // and a NaN member makes a value unequal to itself.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Returns the zero vector instead of dividing by a length near zero; lookRotation() tests for
    // that result to detect a missing direction.
    Vec3 normalized() const { float l = length(); return l > 1e-9f ? *this / l : Vec3{}; }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

inline constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the arguments sets the sign: cross(up, forward) is right, and swapping them gives
// left.
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// t is not clamped in the lerp functions, so t = 2 overshoots b by the full distance; slerp() and
// lerpAngle() do clamp it.
inline constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

struct Color {
    // Opaque white is the neutral value for operator*, so a default colour leaves whatever it
    // multiplies unchanged.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};
inline constexpr Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// A rotation, expected at unit length; the default is no rotation.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quat identity() { return {}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    // Rotation by z, then x, then y (degrees), the usual order for headings:
    // euler(0, 90, 0) turns the forward axis (north) to the east.
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    Vec3 eulerAngles() const;  // degrees in [0, 360)
    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    // This is the conjugate, which equals the inverse only at unit length, so call normalized()
    // first if the length may have drifted.
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    // Compares components, so q and -q are unequal although they turn vectors alike; angle()
    // treats them as the same.
    constexpr bool operator==(const Quat&) const = default;
};
Quat slerp(Quat a, Quat b, float t);
float angle(Quat a, Quat b);  // degrees between two rotations

// Column-major 4x4 matrix, as OpenGL reads it: m[col * 4 + row].
struct Mat4 {
    // The identity, listed column by column; translation occupies m[12] to m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 identity() { return {}; }
    static Mat4 translate(Vec3 t);
    static Mat4 scale(Vec3 s);
    static Mat4 rotate(Quat q);
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Mat4 ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);
    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
    Mat4 inverse() const;
    // Takes the row first, unlike the storage order: at(0, 3) reads m[12], the x translation.
    float at(int row, int col) const { return m[col * 4 + row]; }
    bool operator==(const Mat4&) const = default;
};

// A screen rectangle in GUI coordinates: origin top-left, y downwards, pixels.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // The left and top edges count as inside, the right and bottom edges do not. A point on the
    // border between two adjoining rectangles thus belongs to one of them, and an empty rectangle
    // contains nothing.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

// The overlap of two rectangles (empty, at the nearer corner, when they do not meet).
inline Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // A gap makes the difference negative, so it is clamped: spans 0 to 10 and 15 to 20 give x0 =
    // 15, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// NaN fails both comparisons and is returned unchanged.
inline constexpr float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float moveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target stops the value from overshooting and swinging around it.
    // Steps of 3 from 0 towards 10 give 3, 6, 9, 10. maxDelta must not be negative, or the value
    // moves away.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
float lerpAngle(float a, float b, float t);  // degrees, the short way round
float deltaAngle(float a, float b);          // degrees in (-180, 180]

}  // namespace vx
