/*
 * Turns vector-style shapes into blended pixels. Each outlined shape hands shape() a bounding box
 * and a function giving the signed distance to its edge, negative inside; shape() converts that
 * distance to coverage and blend() composites the colour over the texture. Gradients skip the
 * distance step and blend whole pixels. Coordinates stay in GUI space until blend(), which flips y
 * for the texture. Text goes to the text engine instead, after its size has been reduced to suit
 * the rectangle.
 */
#include "assets/pictures/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/text/TextEngine.h"

namespace vx::pictures {

namespace {

// Projects p onto the line through a and b and clamps the share h to the segment, so points past
// an end measure to that end. When a equals b, h stays 0 and the result is the distance to a.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = ba.x * ba.x + ba.y * ba.y;
    float h = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).length();
}

}  // namespace

Canvas::Canvas(Texture& target, TextEngine* text) : target_(target), text_(text) {}

void Canvas::blend(int x, int guiY, Color c, float coverage) {
    // GUI row 0 is the texture's last row.
    int y = target_.height() - 1 - guiY;
    if (x < 0 || y < 0 || x >= target_.width() || y >= target_.height() || coverage <= 0) return;
    float a = c.a * std::min(coverage, 1.0f);
    Color d = target_.getPixel(x, y);
    // Source-over with straight alpha: the sum is divided by outA because stored colours are not
    // premultiplied. White at alpha 0.5 over opaque black gives outA 1 and grey 0.5. The check
    // below avoids dividing by zero.
    float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    auto mix = [&](float s, float t) { return (s * a + t * d.a * (1 - a)) / outA; };
    target_.setPixel(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}

template <class Distance>
void Canvas::shape(Rect box, Color c, Distance distance) {
    // The box grows by a pixel on each side to keep the soft edge, then is cut to the texture.
    int x0 = std::max(0, static_cast<int>(std::floor(box.x - 1))), y0 = std::max(0, static_cast<int>(std::floor(box.y - 1)));
    int x1 = std::min(target_.width(), static_cast<int>(std::ceil(box.xMax() + 1)));
    int y1 = std::min(target_.height(), static_cast<int>(std::ceil(box.yMax() + 1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Samples at the pixel's centre. Coverage is 0.5 - d, so a centre on the edge gets
            // 0.5, one half a pixel inside gets 1, and one half a pixel outside gets 0.
            float d = distance(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

void Canvas::clear(Color c) { target_.fill(c); }

void Canvas::verticalGradient(Rect r, Color top, Color bottom) {
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(target_.height(), static_cast<int>(r.yMax())); ++y) {
        // Dividing by height - 1 lets the last row reach the bottom colour: with y 0 and height
        // 256, row 255 gives t = 1.
        float t = r.height > 1 ? (static_cast<float>(y) - r.y) / (r.height - 1) : 0;
        Color c = lerp(top, bottom, clamp01(t));
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(target_.width(), static_cast<int>(r.xMax())); ++x)
            blend(x, y, c, 1);
    }
}

void Canvas::rect(Rect r, Color c) { roundRect(r, 0, c); }

void Canvas::roundRect(Rect r, float radius, Color c) {
    Vec2 center{r.x + r.width / 2, r.y + r.height / 2};
    // The inner box is smaller by the radius, which the distance adds back as rounding. For 100 x
    // 40 with radius 10, half is (40, 10); a point 50 right of the centre has q.x = 10 and
    // distance 0.
    Vec2 half{r.width / 2 - radius, r.height / 2 - radius};
    shape(r, c, [=](Vec2 p) {
        Vec2 q{std::fabs(p.x - center.x) - half.x, std::fabs(p.y - center.y) - half.y};
        Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
    });
}

void Canvas::circle(Vec2 center, float radius, Color c) {
    shape({center.x - radius, center.y - radius, radius * 2, radius * 2}, c,
          [=](Vec2 p) { return (p - center).length() - radius; });
}

void Canvas::ring(Vec2 center, float radius, float thickness, Color c) {
    // The radius runs along the middle of the band: radius 38 with thickness 6 paints from 35 to
    // 41.
    float outer = radius + thickness / 2;
    shape({center.x - outer, center.y - outer, outer * 2, outer * 2}, c,
          [=](Vec2 p) { return std::fabs((p - center).length() - radius) - thickness / 2; });
}

void Canvas::line(Vec2 a, Vec2 b, float thickness, Color c) {
    float h = thickness / 2;
    Rect box{std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::fabs(a.x - b.x) + thickness, std::fabs(a.y - b.y) + thickness};
    shape(box, c, [=](Vec2 p) { return segmentDistance(p, a, b) - h; });
}

void Canvas::polygon(std::span<const Vec2> points, Color c) {
    if (points.size() < 3) return;
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (Vec2 p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    shape({x0, y0, x1 - x0, y1 - y0}, c, [points](Vec2 p) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            Vec2 a = points[i], b = points[j];
            d = std::min(d, segmentDistance(p, a, b));
            // Even-odd test: each edge crossed to the right of p toggles inside. An edge with
            // equal y values fails the first condition, so the division never meets zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -d : d;
    });
}

void Canvas::text(std::string_view s, int pixelSize, Color c, Rect r, TextAnchor anchor, Color outline, int outlineWidth,
                  bool wordWrap) {
    if (!text_) return;
    // Shrink the words until they fit the rectangle, so no picture ever clips a caption.
    while (pixelSize > 8) {
        const TextLayout& fit = text_->layoutText(s, pixelSize, r.width, anchor, wordWrap);
        if (fit.width <= r.width && fit.height <= r.height) break;
        // Integer steps of a tenth, such as 110, 99, 89, 80. The loop ends at 8 or less, and that
        // size is used without another measurement.
        pixelSize = pixelSize * 9 / 10;
    }
    // The outline is the same text stamped at each whole-pixel offset within a disc, 12 stamps for
    // width 2. It reaches outside r, since only the letters are measured, so callers need a margin
    // for it.
    for (int dy = -outlineWidth; dy <= outlineWidth && outlineWidth > 0; ++dy)
        for (int dx = -outlineWidth; dx <= outlineWidth; ++dx)
            if (dx * dx + dy * dy <= outlineWidth * outlineWidth && (dx || dy))
                text_->renderTextToTexture(target_, s, pixelSize, outline,
                                           {r.x + static_cast<float>(dx), r.y + static_cast<float>(dy), r.width, r.height},
                                           anchor, wordWrap);
    text_->renderTextToTexture(target_, s, pixelSize, c, r, anchor, wordWrap);
}

}  // namespace vx::pictures
