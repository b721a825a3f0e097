/*
 * Computes where a banner goes and draws it in the GUI pass. drawBanner() calls layOut() when the
 * drawing asks for it, and layOut() turns screen size, dpi, picture size and margins into
 * rectBanner, from which the strip and the button are drawn. With layOutNow false the last
 * rectangle is used again, so a layout must have come first.
 */
#include "ads/banner/HouseBanner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"

namespace vx {

// The first step exceeded wins, so the table must stay in descending order. Bounds are exclusive:
// 260 mm gives 1.7, exactly 250 mm gives 1.5, and 200 mm or less gives 1.
float HouseBanner::diagonalDivider(float diagonalMm) {
    struct Step {
        float above;
        float divider;
    };
    static constexpr Step steps[] = {{800, 2.3f}, {600, 2.1f}, {500, 2}, {400, 1.9f}, {300, 1.8f}, {250, 1.7f}, {200, 1.5f}};
    for (const Step& s : steps)
        if (diagonalMm > s.above) return s.divider;
    return 1;
}

void HouseBanner::layOut(int anchor, float width, float height) {
    const Platform& platform = world().platform();
    sWidth = static_cast<float>(platform.screenWidth);
    sHeigth = static_cast<float>(platform.screenHeight);
    placingx = sWidth / 2;
    placingy = sHeigth / 2;

    const bool landscape = sHeigth < sWidth;
    // Landscape swaps the screen's sides, so a rotation keeps the base scale: a 320 x 50 picture
    // gives min(1080 / 320, 1920 / 50) = 3.375 both on 1920 x 1080 and on 1080 x 1920.
    const float base = landscape ? std::min(sHeigth / imageWidth, sWidth / imageHeight)
                                 : std::min(sHeigth / imageHeight, sWidth / imageWidth);
    // A dpi of 0 would divide by zero in the next step, so 300 is used instead.
    const float dpi = platform.dpi == 0 ? 300.0f : platform.dpi;
    const float diagonal = std::hypot(sWidth * 25.4f / dpi, sHeigth * 25.4f / dpi);
    const float p = platform.isEditor() && SimulatePhoneInEditor ? base : base / diagonalDivider(diagonal);
    myProportion = p;

    const float o = static_cast<float>(marginOverall);
    const float left = p * (o + static_cast<float>(marginLeft));
    const float centreX = placingx - 0.5f * width * p;
    const float right = sWidth - p * (width + o + static_cast<float>(marginRight));
    const float top = p * (o + static_cast<float>(marginTop));
    const float centreY = placingy - 0.5f * height * p;
    const float bottom = sHeigth - p * (height + o + static_cast<float>(marginBottom));
    // The column is anchor % 3 and the row anchor / 3: anchor 7 gives column 1 and row 2, the
    // middle of the bottom row.
    if (anchor >= 0 && anchor <= 8) {
        const float xs[] = {left, centreX, right};
        const float ys[] = {top, centreY, bottom};
        adX = xs[anchor % 3];
        adY = ys[anchor / 3];
    }
    rectBanner = {adX, adY, width * p, height * p};
}

bool HouseBanner::drawBanner(const Drawing& d) {
    Gui& gui = world().gui();
    gui.depth = d.depth;
    const float w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
    GuiStyle marker;
    marker.fontSize = std::min(static_cast<int>(std::floor(w * 25 / 1000)), static_cast<int>(std::floor(h * 25 / 1000)));
    marker.textColor = {0.9f, 0.9f, 0.9f, 1};
    gui.color = {1, 1, 1, 0.5f};
    if (d.anchor == kMiddleBottom) gui.label({0, h - static_cast<float>(marker.fontSize) - 1, 200, 20}, d.marker, marker);
    else if (d.anchor == kMiddleTop) gui.label({0, 0, 200, 20}, d.marker, marker);

    const Affine2 saved = gui.matrix;
    if (d.layOutNow) layOut(d.anchor, d.width, d.height);
    myGuiStyle.normalBackground = d.image;
    gui.color = Color::black();
    // Drawn before the button so that the picture lies over the strip.
    gui.box({adBackgroundX - 5, rectBanner.y - 2, w + 10, rectBanner.height + 4});
    gui.color = Color::white();
    const bool clicked = gui.button(rectBanner, "", myGuiStyle);
    gui.matrix = saved;
    return clicked;
}

}  // namespace vx
