#pragma once
// Small drawings shared by several pictures: panels, a coin, the runner's figure, arrows.
#include "assets/pictures/Canvas.h"

namespace vx::pictures {

Color hex(unsigned rgb, float alpha = 1);

// A rounded panel with a soft drop shadow and a lighter top band.
void panel(Canvas& c, Rect r, float radius, Color fill);
void coin(Canvas& c, Vec2 center, float radius);
// The runner in mid-stride, feet at `feet`, `height` tall; lean in degrees.
void runnerFigure(Canvas& c, Vec2 feet, float height, Color color, float lean = 0);
// A thick arrow from a to b with a triangular head.
void arrow(Canvas& c, Vec2 a, Vec2 b, float thickness, Color color);
// Text in the house style: white with a dark outline.
void caption(Canvas& c, std::string_view text, int size, Rect r, TextAnchor anchor = TextAnchor::MiddleCenter,
             Color color = Color::white());

}  // namespace vx::pictures
