#pragma once
// Paints anti-aliased flat shapes and text into a texture, in GUI coordinates (origin at the
// top left, y downwards, pixels) like every other picture rectangle. Shapes are drawn from
// their signed distance, so edges stay smooth at any size without supersampling.
#include <span>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/gfx/GuiDisplayList.h"
#include "engine/gfx/Texture.h"

namespace vx {
class TextEngine;
}

namespace vx::pictures {

class Canvas {
public:
    // text may be null: words are then left out (a build without fonts still makes every picture).
    Canvas(Texture& target, TextEngine* text);

    float width() const { return static_cast<float>(target_.width()); }
    float height() const { return static_cast<float>(target_.height()); }
    Rect bounds() const { return {0, 0, width(), height()}; }
    Texture& texture() { return target_; }

    void clear(Color c);
    void verticalGradient(Rect r, Color top, Color bottom);
    void rect(Rect r, Color c);
    void roundRect(Rect r, float radius, Color c);
    void circle(Vec2 center, float radius, Color c);
    void ring(Vec2 center, float radius, float thickness, Color c);
    void line(Vec2 a, Vec2 b, float thickness, Color c);
    void polygon(std::span<const Vec2> points, Color c);
    // Text with an optional outline (drawn first, outlineWidth pixels around the letters), made
    // smaller than pixelSize where it would not fit the rectangle.
    void text(std::string_view s, int pixelSize, Color c, Rect r, TextAnchor anchor, Color outline = Color::clear(),
              int outlineWidth = 0, bool wordWrap = false);

private:
    template <class Distance>
    void shape(Rect box, Color c, Distance distance);
    void blend(int x, int guiY, Color c, float coverage);

    Texture& target_;
    TextEngine* text_;
};

}  // namespace vx::pictures
