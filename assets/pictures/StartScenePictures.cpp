// The start scene's art: the maker's logo and the game's, the loading spinner with its
// backdrop, the side decorations of landscape screens and the sister brand's background.
#include <cmath>

#include "assets/pictures/Drawings.h"
#include "assets/pictures/PictureSet.h"

namespace vx::pictures {

namespace {

// Twelve dots round a circle, fading towards the tail, so that turning it reads as motion.
void spinner(Canvas& c) {
    const Vec2 m{c.width() / 2, c.height() / 2};
    const float r = c.width() * 0.36f;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * kPi / 6;
        // Dividing by 11, not 12, lets the last dot reach full opacity: alpha runs from 0.15 at i
        // = 0 to 1 at i = 11.
        const float alpha = 0.15f + 0.85f * static_cast<float>(i) / 11;
        // The dots also grow with alpha, from about 0.05 to 0.08 of the width. The ring's radius
        // of 0.36 plus the largest dot reaches 0.44, which stays inside the half width of 0.5.
        c.circle({m.x + std::cos(a) * r, m.y + std::sin(a) * r}, c.width() * (0.045f + 0.035f * alpha),
                 {1, 1, 1, alpha});
    }
}

void loadingBackground(Canvas& c) {
    const Rect all = c.bounds();
    c.verticalGradient(all, hex(0x10183a), hex(0x05070f));
    for (int i = 0; i < 6; ++i) {
        const float y = all.height * (0.15f + 0.14f * static_cast<float>(i));
        // Each stripe climbs by 0.3 of the width. At 270 by 480 the first goes from y = 72 to y =
        // -9, so its end lies outside the canvas.
        c.line({0, y}, {all.width, y - all.width * 0.3f}, all.height * 0.004f, {1, 1, 1, 0.04f});
    }
}

void makerLogo(Canvas& c) {
    const Rect all = c.bounds();
    // Sizes are measured in heights, and only the right edges come from the width. At 768 by 256
    // the text boxes run from x = 192 to 729.6, inside the panel's edge at 755.2. A canvas
    // narrower than 0.9 heights would give them a negative width.
    const float u = all.height;
    panel(c, {u * 0.05f, u * 0.1f, all.width - u * 0.1f, u * 0.8f}, u * 0.12f, hex(0x2a3a8a));
    runnerFigure(c, {u * 0.42f, u * 0.82f}, u * 0.62f, hex(0xff9a28), 12);
    caption(c, "VORLANE", static_cast<int>(u * 0.3f), {u * 0.75f, u * 0.14f, all.width - u * 0.9f, u * 0.42f});
    caption(c, "GAMES", static_cast<int>(u * 0.2f), {u * 0.75f, u * 0.52f, all.width - u * 0.9f, u * 0.3f},
            TextAnchor::MiddleCenter, hex(0xffe08a));
}

void gameLogo(Canvas& c) {
    const Rect all = c.bounds();
    const float u = all.height;
    c.roundRect({u * 0.05f, u * 0.12f, all.width - u * 0.1f, u * 0.76f}, u * 0.2f, hex(0x000000, 0.35f));
    coin(c, {u * 0.45f, u * 0.5f}, u * 0.26f);
    caption(c, "VANTORIX", static_cast<int>(u * 0.42f), {u * 0.8f, u * 0.12f, all.width - u * 0.9f, u * 0.5f},
            TextAnchor::MiddleCenter, hex(0xffb030));
    caption(c, "ENDLESS RUNNER", static_cast<int>(u * 0.14f), {u * 0.8f, u * 0.6f, all.width - u * 0.9f, u * 0.2f});
}

// A tall strip of the house colours with diagonal bands, mirrored for the right side.
void sidePlane(Canvas& c, bool right) {
    const Rect all = c.bounds();
    c.verticalGradient(all, hex(0x2a3a8a), hex(0x141c48));
    // Bands lie 1.2 widths apart. At 128 by 512 those with i = 0 to 3 start on the canvas, at y =
    // 0 to 460.8; the others lie above or below it, and the later ones fill a taller strip.
    for (int i = -2; i < 12; ++i) {
        const float y = all.width * 1.2f * static_cast<float>(i);
        const float x0 = right ? all.width : 0, x1 = right ? 0 : all.width;
        c.line({x0, y}, {x1, y + all.width}, all.width * 0.18f, {1, 0.6f, 0.15f, 0.25f});
    }
    const float edge = right ? 0 : all.width - all.width * 0.06f;
    c.rect({edge, 0, all.width * 0.06f, all.height}, hex(0xffb030));
}

void sisterBackground(Canvas& c) {
    const Rect all = c.bounds();
    c.verticalGradient(all, hex(0x2e6b3a), hex(0x0e2414));
    caption(c, "BRIGHTMOOR", static_cast<int>(all.width * 0.12f), {0, all.height * 0.8f, all.width, all.height * 0.1f},
            TextAnchor::MiddleCenter, {1, 1, 1, 0.4f});
}

}  // namespace

// sidePlane() takes an extra argument, so lambdas bind it to fit the one-canvas form of the other
// drawings.
std::vector<Picture> startScenePictures() {
    return {{"ui/loading_spinner", 128, 128, spinner},
            {"ui/loading_background", 270, 480, loadingBackground},
            {"ui/logo_vorlane", 768, 256, makerLogo},
            {"ui/logo_vantorix", 768, 256, gameLogo},
            {"ui/side_plane_left", 128, 512, [](Canvas& c) { sidePlane(c, false); }},
            {"ui/side_plane_right", 128, 512, [](Canvas& c) { sidePlane(c, true); }},
            {"ui/brightmoor_background", 270, 480, sisterBackground}};
}

}  // namespace vx::pictures
