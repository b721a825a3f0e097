#pragma once
// What the maker's two banners share (the downloaded VorlaneBanner and the built-in
// VorlaneHouseAd): they are drawn by the game in the GUI pass, placed on a 3 x 3 grid of
// anchors with margins and scaled by the picture's size, the screen's size and its physical
// diagonal; behind the picture runs a black strip across the screen, and the picture itself is
// the button that takes the click.
//
// Anchors: 0 left top, 1 middle top, 2 right top, 3 left middle, 4 middle, 5 right middle,
// 6 left bottom, 7 middle bottom, 8 right bottom.
#include <cstdint>
#include <string_view>

#include "ads/banner/BannerProvider.h"
#include "engine/core/Component.h"
#include "engine/gui/GuiStyle.h"
#include "engine/math/Math.h"
#include "engine/gfx/Texture.h"

namespace vx {

class HouseBanner : public Component, public BannerProvider {
public:
    static constexpr int kMiddleTop = 1;
    static constexpr int kMiddleBottom = 7;

    int32_t marginOverall = 0;
    int32_t marginLeft = 0;
    int32_t marginRight = 0;
    int32_t marginTop = 0;
    int32_t marginBottom = 0;
    bool SimulatePhoneInEditor = true;
    GuiStyle myGuiStyle;
    float adBackgroundX = 0;
    float imageWidth = 0;
    float imageHeight = 0;

    // Layout results.
    float placingx = 0;
    float placingy = 0;
    float sWidth = 0;
    float sHeigth = 0;
    float myProportion = 0;
    float adX = 0;
    float adY = 0;
    Rect rectBanner;

    // Lays a width x height banner (layout units) out at the anchor on the current screen; an
    // anchor outside 0-8 keeps adX and adY.
    void layOut(int anchor, float width, float height);
    // What the base scale is divided by for a screen of this diagonal (millimetres).
    static float diagonalDivider(float diagonalMm);

protected:
    struct Drawing {
        std::string_view marker;  // the small label at the screen's edge
        int anchor = kMiddleBottom;
        float width = 320;
        float height = 50;
        TexturePtr image;
        int32_t depth = 0;
        bool layOutNow = true;
    };
    // Draws the banner; true when its picture was clicked in this pass.
    bool drawBanner(const Drawing& drawing);
};

}  // namespace vx
