#pragma once
// Text on the screen at a viewport point of its object (position x and y in 0..1, origin at
// the bottom-left), drawn in the GUI pass: `anchor` says which point of the text sits there,
// `alignment` how its lines line up, and `pixelOffset` (y upwards) moves it from that point.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/gfx/GuiDisplayList.h"

namespace vx {

class ScreenText : public Component {
public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::UpperLeft;
    Alignment alignment = Alignment::Left;
    Vec2 pixelOffset;
    int fontSize = 0;            // 0: readable on any screen, 1/40 of its shorter side (at least 14)
    int32_t depth = -2000000000;  // in front of everything else the GUI draws

    void onGui() override;
    // Where the text's anchor point lands, in GUI pixels (origin top-left, y downwards).
    Vec2 anchorPoint(int screenWidth, int screenHeight) const;
    int pixelFontSize(int screenWidth, int screenHeight) const;
};

}  // namespace vx
