// Stand-in art for the framework's screens: the house banner, the in-house interstitial, the
// pre-roll and post-roll pages, app icons and buttons. The server's own pictures replace them
// once downloaded; these are what an offline first start shows.
#include <array>
#include <algorithm>
#include <cmath>
#include <string>

#include "assets/pictures/Drawings.h"
#include "assets/pictures/PictureSet.h"

namespace vx::pictures {

namespace {

// The coin and the runner have fixed places at the two ends, and the caption gets what lies
// between: x = 100 to 540 on the 640 wide banner. The coin reaches x = 82, so it stays clear of
// the text.
void banner(Canvas& c) {
    Rect all = c.bounds();
    c.verticalGradient(all, hex(0x2a3a8a), hex(0x1a2050));
    coin(c, {50, all.height / 2}, 32);
    runnerFigure(c, {all.width - 60, all.height - 10}, 80, hex(0xff9a28), 10);
    caption(c, "MORE GAMES FROM VORLANE", 34, {100, 0, all.width - 200, all.height});
}

// Shared layout of the full-page pictures: gradient, maker's line, framed runner, headline,
// smaller text and a button. The callers choose just the words and the two gradient colours, given
// as RGB numbers for the top and bottom of the page.
void promoPage(Canvas& c, const char* headline, const char* line, const char* button, unsigned top, unsigned bottom) {
    Rect all = c.bounds();
    c.verticalGradient(all, hex(top), hex(bottom));
    // Sizes follow the shorter side, so text and art are equally large on a 540 by 960 page and a
    // 960 by 540 one; unit is 540 for both.
    float unit = std::min(all.width, all.height);
    caption(c, "VORLANE GAMES", static_cast<int>(unit * 0.06f), {0, all.height * 0.05f, all.width, unit * 0.1f},
            TextAnchor::MiddleCenter, hex(0xffe08a));
    // On a 540 by 960 page this is a square of 324 from y = 192 to 516. The headline and the text
    // below it are placed from its lower edge, so moving the square moves them too.
    Rect art{all.width / 2 - unit * 0.3f, all.height * 0.2f, unit * 0.6f, unit * 0.6f};
    panel(c, art, unit * 0.06f, hex(0xff9a28));
    runnerFigure(c, {art.x + art.width / 2, art.yMax() - unit * 0.06f}, art.height * 0.8f, Color::white(), 12);
    caption(c, headline, static_cast<int>(unit * 0.085f), {all.width * 0.05f, art.yMax() + unit * 0.04f, all.width * 0.9f, unit * 0.2f});
    c.text(line, static_cast<int>(unit * 0.045f), hex(0xe8ecff),
           {all.width * 0.08f, art.yMax() + unit * 0.24f, all.width * 0.84f, unit * 0.16f}, TextAnchor::UpperCenter,
           Color::clear(), 0, true);
    // The button is measured from the bottom edge instead, and does not move with the art: on a
    // 960 high page with unit 540 it starts at y = 830.4.
    Rect b{all.width / 2 - unit * 0.3f, all.height - unit * 0.24f, unit * 0.6f, unit * 0.13f};
    c.roundRect(b, b.height / 2, hex(0x40b850));
    caption(c, button, static_cast<int>(unit * 0.06f), b);
}

// Puts either the runner or a letter on a coloured plate with a light band near the top. letter is
// ignored when runner is true, which is why app_icon_1 can pass an empty one.
void appIcon(Canvas& c, unsigned color, const char* letter, bool runner) {
    Rect all = c.bounds();
    c.roundRect(all, all.width * 0.2f, hex(color));
    c.roundRect({all.width * 0.06f, all.height * 0.06f, all.width * 0.88f, all.height * 0.3f}, all.width * 0.14f,
                {1, 1, 1, 0.15f});
    if (runner)
        runnerFigure(c, {all.width / 2, all.height * 0.9f}, all.height * 0.78f, Color::white(), 14);
    else
        caption(c, letter, static_cast<int>(all.height * 0.6f), all);
}

// A labelled pill: the shadow lies 6 pixels below the body, and the radius of half the body's
// height rounds the ends fully. A height of 96 gives a body of 86 and a radius of 43.
void button(Canvas& c, const char* label, unsigned color) {
    Rect all = c.bounds();
    c.roundRect({4, 8, all.width - 8, all.height - 10}, (all.height - 10) / 2, {0, 0, 0, 0.35f});
    c.roundRect({4, 2, all.width - 8, all.height - 10}, (all.height - 10) / 2, hex(color));
    // The label is centred on the body's rectangle, not on the whole canvas, which also holds the
    // shadow.
    caption(c, label, static_cast<int>(all.height * 0.42f), {4, 2, all.width - 8, all.height - 10});
}

void closeButton(Canvas& c) {
    Vec2 m{c.width() / 2, c.height() / 2};
    float r = c.width() * 0.44f;
    c.circle(m, r, hex(0x202020, 0.85f));
    c.ring(m, r - 3, 5, Color::white());
    // k is the reach of the cross along each axis, so its arms end about 0.59 * r from the centre
    // and stay inside the ring.
    float k = r * 0.42f;
    c.line({m.x - k, m.y - k}, {m.x + k, m.y + k}, r * 0.18f, Color::white());
    c.line({m.x - k, m.y + k}, {m.x + k, m.y - k}, r * 0.18f, Color::white());
}

// Both versions share the same dark star, so a full and an empty one match in outline and position
// when one replaces the other.
void star(Canvas& c, bool filled) {
    Vec2 m{c.width() / 2, c.height() / 2};
    std::array<Vec2, 10> points;
    for (int i = 0; i < 10; ++i) {
        // Even points are tips and odd ones notches, 36 degrees apart, with the first tip straight
        // up. At 96 pixels the radii are 44.16 and 19.2.
        float a = static_cast<float>(i) * kPi / 5 - kPi / 2, r = (i % 2) ? c.width() * 0.2f : c.width() * 0.46f;
        points[static_cast<size_t>(i)] = {m.x + std::cos(a) * r, m.y + std::sin(a) * r};
    }
    c.polygon(points, hex(0x8a6a10));
    if (filled) {
        // Pulls each point towards the centre, so the yellow star leaves the dark one visible as a
        // rim.
        for (Vec2& p : points) p = m + (p - m) * 0.86f;
        c.polygon(points, hex(0xffd040));
    }
}

}  // namespace

std::vector<Picture> shellPictures() {
    std::vector<Picture> p;
    p.push_back({"ui/house_banner", 640, 100, banner});
    // Portrait and landscape carry the same words and colours; the canvas size alone makes
    // promoPage lay them out differently.
    p.push_back({"ui/interstitial_portrait", 540, 960, [](Canvas& c) {
                     promoPage(c, "RUN FURTHER!", "Try our other games: new worlds, new records.", "PLAY NOW", 0x3060c0, 0x182050);
                 }});
    p.push_back({"ui/interstitial_landscape", 960, 540, [](Canvas& c) {
                     promoPage(c, "RUN FURTHER!", "Try our other games: new worlds, new records.", "PLAY NOW", 0x3060c0, 0x182050);
                 }});
    p.push_back({"ui/preroll", 540, 960, [](Canvas& c) {
                     promoPage(c, "WELCOME!", "Have fun with Vantorix.", "CONTINUE", 0x2a8a70, 0x103a30);
                 }});
    p.push_back({"ui/postroll", 540, 960, [](Canvas& c) {
                     promoPage(c, "THANKS FOR PLAYING!", "See you soon on the track.", "CLOSE", 0x8a3a70, 0x301030);
                 }});
    p.push_back({"ui/no_connection", 540, 960, [](Canvas& c) {
                     promoPage(c, "NO CONNECTION", "Check your network and try again.", "OK", 0x505a70, 0x20242e);
                 }});
    p.push_back({"ui/app_icon_1", 256, 256, [](Canvas& c) { appIcon(c, 0xf68024, "", true); }});
    p.push_back({"ui/app_icon_2", 256, 256, [](Canvas& c) { appIcon(c, 0x3a7ad8, "V", false); }});
    p.push_back({"ui/app_icon_3", 256, 256, [](Canvas& c) { appIcon(c, 0x40b850, "G", false); }});
    p.push_back({"ui/shop_icon", 256, 256, [](Canvas& c) { appIcon(c, 0x8a3ad8, "$", false); }});
    p.push_back({"ui/button_play", 256, 96, [](Canvas& c) { button(c, "PLAY", 0x40b850); }});
    p.push_back({"ui/button_ok", 256, 96, [](Canvas& c) { button(c, "OK", 0x3a7ad8); }});
    p.push_back({"ui/button_more", 256, 96, [](Canvas& c) { button(c, "MORE", 0xf68024); }});
    p.push_back({"ui/button_close", 96, 96, closeButton});
    p.push_back({"ui/star_empty", 96, 96, [](Canvas& c) { star(c, false); }});
    p.push_back({"ui/star_full", 96, 96, [](Canvas& c) { star(c, true); }});
    return p;
}

}  // namespace vx::pictures
