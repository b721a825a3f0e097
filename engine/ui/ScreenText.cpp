/*
 * Draws a string in the GUI pass: onGui() turns the object's position into a pixel point, shifts a
 * screen-sized box from it by the anchor's column and row, and passes both box and a freshly built
 * style to the label.
 */
#include "engine/ui/ScreenText.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiStyle.h"

namespace vx {

namespace {

// The anchor's value is read as a 3 by 3 grid stored row by row: 5 is column 2, row 1.
int column(TextAnchor a) { return static_cast<int>(a) % 3; }
int row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

Vec2 ScreenText::anchorPoint(int screenWidth, int screenHeight) const {
    const Vec3 p = object().position();
    // Only y is flipped: 0.25 on an 800 pixel high screen gives 600, and an offset of 10 upwards
    // makes that 590.
    return {p.x * static_cast<float>(screenWidth) + pixelOffset.x,
            (1 - p.y) * static_cast<float>(screenHeight) - pixelOffset.y};
}

int ScreenText::pixelFontSize(int screenWidth, int screenHeight) const {
    // A 720 by 1280 screen gives 720 / 40 = 18; a shorter side of 480 gives 12, raised to 14.
    return fontSize > 0 ? fontSize : std::max(14, std::min(screenWidth, screenHeight) / 40);
}

void ScreenText::onGui() {
    if (text.empty()) return;
    Gui& gui = world().gui();
    gui.depth = depth;
    const int w = gui.screenWidth(), h = gui.screenHeight();
    const Vec2 at = anchorPoint(w, h);
    // A screen-sized box with the anchor point at the matching corner, edge or centre: the
    // label's alignment then puts the text's own anchor point there.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const Rect box{at.x - fw * 0.5f * static_cast<float>(column(anchor)), at.y - fh * 0.5f * static_cast<float>(row(anchor)),
                   fw, fh};
    GuiStyle style;
    style.alignment = static_cast<TextAnchor>(row(anchor) * 3 + static_cast<int>(alignment));
    style.fontSize = pixelFontSize(w, h);
    style.textColor = color;
    style.wordWrap = false;
    gui.label(box, text, style);
}

}  // namespace vx
