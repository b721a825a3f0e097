/*
 * Supplies the colour helper and the small composite figures that the picture painters share. Each
 * figure is stacked from Canvas shapes, back to front, so the order of calls decides what covers
 * what. Nothing is kept between calls; positions and sizes come from the arguments.
 */
#include "assets/pictures/Drawings.h"

#include <array>
#include <cmath>

namespace vx::pictures {

// Red sits in bits 16 to 23, then green, then blue; higher bits are ignored. 0xff9a28 becomes
// about (1, 0.604, 0.157).
Color hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

void panel(Canvas& c, Rect r, float radius, Color fill) {
    // The shadow reaches 6 pixels right of r and 10 below it, so callers must leave that much
    // canvas free.
    c.roundRect({r.x + 6, r.y + 10, r.width, r.height}, radius, {0, 0, 0, 0.35f});
    c.roundRect(r, radius, fill);
    Color light{std::min(fill.r + 0.12f, 1.0f), std::min(fill.g + 0.12f, 1.0f), std::min(fill.b + 0.12f, 1.0f), fill.a};
    c.roundRect({r.x + radius * 0.4f, r.y + radius * 0.3f, r.width - radius * 0.8f, r.height * 0.18f}, radius * 0.6f, light);
}

void coin(Canvas& c, Vec2 center, float radius) {
    c.circle(center, radius, hex(0xde9614));
    c.circle(center, radius * 0.82f, hex(0xffcc28));
    c.circle(center, radius * 0.55f, hex(0xf0b020));
    c.line({center.x - radius * 0.3f, center.y - radius * 0.45f}, {center.x - radius * 0.45f, center.y}, radius * 0.14f,
           {1, 1, 1, 0.7f});
}

void runnerFigure(Canvas& c, Vec2 feet, float h, Color color, float lean) {
    float s = std::sin(lean * kDeg2Rad), co = std::cos(lean * kDeg2Rad);
    // Maps shares of the height, x forwards and y up from the feet, to canvas pixels, turning
    // about the feet. With h 100 the hip at (0, 0.48) is 48 pixels above the feet; at lean 90 it
    // would be 48 to their right. A negative lean tips backwards.
    auto at = [&](float x, float y) { return Vec2{feet.x + (x * co + y * s) * h, feet.y - (y * co - x * s) * h}; };
    float limb = h * 0.09f;
    Vec2 hip = at(0, 0.48f), neck = at(0.06f, 0.8f);
    c.line(hip, neck, h * 0.13f, color);
    c.circle(at(0.1f, 0.92f), h * 0.085f, color);
    c.line(hip, at(0.2f, 0.26f), limb, color);
    c.line(at(0.2f, 0.26f), at(0.12f, 0.02f), limb, color);
    c.line(hip, at(-0.15f, 0.28f), limb, color);
    c.line(at(-0.15f, 0.28f), at(-0.32f, 0.12f), limb, color);
    c.line(neck, at(0.22f, 0.62f), limb * 0.9f, color);
    c.line(at(0.22f, 0.62f), at(0.34f, 0.76f), limb * 0.9f, color);
    c.line(neck, at(-0.14f, 0.66f), limb * 0.9f, color);
    c.line(at(-0.14f, 0.66f), at(-0.22f, 0.5f), limb * 0.9f, color);
}

void arrow(Canvas& c, Vec2 a, Vec2 b, float thickness, Color color) {
    Vec2 d = b - a;
    float len = d.length();
    // Without a length there is no direction, and the division below would be by zero.
    if (len <= 0) return;
    Vec2 u = d * (1 / len), n{-u.y, u.x};
    float head = thickness * 2.2f;
    // The shaft stops where the head begins, so its round end hides under the triangle. Thickness
    // 10 gives a head 22 long and 35.2 wide.
    Vec2 base = b - u * head;
    c.line(a, base, thickness, color);
    std::array<Vec2, 3> tip = {b, base + n * head * 0.8f, base - n * head * 0.8f};
    c.polygon(tip, color);
}

void caption(Canvas& c, std::string_view text, int size, Rect r, TextAnchor anchor, Color color) {
    // The outline follows the requested size, not the one text() may shrink to: 110 gives 7
    // pixels, and anything below 42 gives 2.
    c.text(text, size, color, r, anchor, {0.08f, 0.08f, 0.14f, 1}, std::max(2, size / 14), true);
}

}  // namespace vx::pictures
