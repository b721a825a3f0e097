// Art of the start-up chain: the start scene's background, the consent screens'
// buttons, check box and shield, the title screen's settings button, and the pre-roll and
// post-roll promotion pages that the maker's server hands out (also shipped built in).
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string>

#include "assets/pictures/Drawings.h"
#include "assets/pictures/PictureSet.h"

namespace vx::pictures {

namespace {

void startBackground(Canvas& c) {
    Rect all = c.bounds();
    c.verticalGradient(all, hex(0x1c2a5a), hex(0x0a0f24));
    // Seven faint stripes that climb to the right by a tenth of the height. On a 960-high canvas
    // the first runs from y 144 at the left to 48 at the right, and the last starts at 835.
    for (int i = 0; i < 7; ++i) {
        float y = all.height * (0.15f + 0.12f * static_cast<float>(i));
        c.line({0, y}, {all.width, y - all.height * 0.1f}, all.height * 0.01f, {1, 1, 1, 0.04f});
    }
}

// Works from the back forwards. The teeth start at 0.35 r, under the white hub of 0.55 r that is
// painted after them, so their inner ends vanish. Their round tips reach 0.78 r + 0.13 r = 0.91 r
// and stay on the dark disc.
void gear(Canvas& c) {
    Vec2 m{c.width() / 2, c.height() / 2};
    float r = c.width() * 0.46f;
    c.circle(m, r, hex(0x202838, 0.85f));
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * kPi / 4;
        Vec2 d{std::cos(a), std::sin(a)};
        c.line(m + d * (r * 0.35f), m + d * (r * 0.78f), r * 0.26f, Color::white());
    }
    c.circle(m, r * 0.55f, Color::white());
    c.circle(m, r * 0.24f, hex(0x202838));
}

void wideButton(Canvas& c, unsigned color) {
    Rect all = c.bounds();
    // Half the body's height, which makes both ends full semicircles. At 512 x 128 the body is 114
    // high and the radius 57.
    float radius = (all.height - 14) / 2;
    // The shadow is the body's shape 8 pixels lower. At 128 high the body covers y 2 to 116 and
    // the shadow 10 to 124, so both stay on the canvas.
    c.roundRect({4, 10, all.width - 8, all.height - 14}, radius, {0, 0, 0, 0.35f});
    c.roundRect({4, 2, all.width - 8, all.height - 14}, radius, hex(color));
    c.roundRect({all.width * 0.08f, 8, all.width * 0.84f, (all.height - 14) * 0.35f}, radius * 0.6f, {1, 1, 1, 0.18f});
}

void checkbox(Canvas& c, bool ticked) {
    Rect all = c.bounds();
    float k = all.width * 0.08f;
    // The frame is a white plate with a smaller dark one on top, leaving a border of k, about 7.7
    // pixels at 96 wide.
    c.roundRect({k, k, all.width - 2 * k, all.height - 2 * k}, all.width * 0.16f, Color::white());
    c.roundRect({2 * k, 2 * k, all.width - 4 * k, all.height - 4 * k}, all.width * 0.1f, hex(0x1a2350));
    if (!ticked) return;
    // The two strokes share the point (0.44, 0.7), where the round line ends merge into a smooth
    // elbow.
    c.line({all.width * 0.27f, all.height * 0.52f}, {all.width * 0.44f, all.height * 0.7f}, all.width * 0.11f, hex(0x50e070));
    c.line({all.width * 0.44f, all.height * 0.7f}, {all.width * 0.76f, all.height * 0.3f}, all.width * 0.11f, hex(0x50e070));
}

void shield(Canvas& c) {
    Rect all = c.bounds();
    // Corners in order around the edge, starting at the top; polygon() joins neighbours and closes
    // the last to the first.
    std::array<Vec2, 6> outline = {Vec2{all.width * 0.5f, all.height * 0.04f}, Vec2{all.width * 0.92f, all.height * 0.18f},
                                   Vec2{all.width * 0.86f, all.height * 0.6f}, Vec2{all.width * 0.5f, all.height * 0.96f},
                                   Vec2{all.width * 0.14f, all.height * 0.6f}, Vec2{all.width * 0.08f, all.height * 0.18f}};
    c.polygon(outline, hex(0x3a7ad8));
    // Shrinks the corners in place towards the centre, so the full-size polygon must be painted
    // before this. The top corner moves from 0.04 to 0.5 - 0.46 * 0.8 = 0.132 of the height, and
    // the darker blue remains as a rim.
    for (Vec2& p : outline) p = Vec2{all.width / 2, all.height / 2} + (p - Vec2{all.width / 2, all.height / 2}) * 0.8f;
    c.polygon(outline, hex(0x5a9af0));
    c.line({all.width * 0.3f, all.height * 0.5f}, {all.width * 0.45f, all.height * 0.66f}, all.width * 0.09f, Color::white());
    c.line({all.width * 0.45f, all.height * 0.66f}, {all.width * 0.72f, all.height * 0.34f}, all.width * 0.09f, Color::white());
}

// "com.vorlane.skyrun" -> "SKYRUN": the promoted app's name on its page.
std::string appTitle(std::string_view package) {
    // Takes what follows the last dot, or the whole string when there is none. A name ending in a
    // dot gives an empty title.
    std::string name(package.substr(package.rfind('.') == std::string_view::npos ? 0 : package.rfind('.') + 1));
    // toupper() is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return name;
}

// Hashes the name with FNV-1a and uses the remainder to pick a colour, so one package gets the
// same theme on each page. The unsigned multiplication wraps by definition. Changing the number of
// themes reshuffles which package gets which colour.
unsigned themeOf(std::string_view package) {
    constexpr unsigned themes[] = {0x2a8a70, 0x3060c0, 0x8a3a70, 0xc06020, 0x507030};
    unsigned hash = 2166136261u;
    for (char ch : package) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    return themes[hash % std::size(themes)];
}

}  // namespace

// Lays the page out in shares of the canvas, so one function serves both orientations; a square
// canvas counts as portrait. Landscape puts the art at the left and the words at its right, while
// portrait stacks them. postRoll changes only the wording.
void promotionPage(Canvas& c, std::string_view package, bool postRoll) {
    Rect all = c.bounds();
    const bool landscape = all.width > all.height;
    const unsigned theme = themeOf(package);
    c.verticalGradient(all, hex(theme), hex(0x0c1020));
    // Text sizes and corner radii follow the shorter side, which keeps them alike in both
    // orientations: 320 for 320 x 480 and for 480 x 320.
    const float unit = std::min(all.width, all.height);
    // The bridge's click area is the upper part of a landscape page and the part from the
    // middle down to 415/480 of a portrait page; below it (or in a landscape page's lower
    // half) the tap continues into the game.
    Rect art = landscape ? Rect{all.width * 0.06f, unit * 0.1f, all.width * 0.4f, all.height * 0.4f}
                         : Rect{all.width * 0.2f, all.height * 0.12f, all.width * 0.6f, all.height * 0.3f};
    panel(c, art, unit * 0.05f, hex(0xff9a28));
    // The feet stand slightly above the panel's lower edge, and 0.8 of the art's height leaves
    // room over the head.
    runnerFigure(c, {art.x + art.width / 2, art.yMax() - unit * 0.04f}, art.height * 0.8f, Color::white(), 12);
    caption(c, postRoll ? "THANKS FOR PLAYING - TRY" : "NEW FROM VORLANE", static_cast<int>(unit * 0.055f),
            landscape ? Rect{art.xMax(), unit * 0.08f, all.width - art.xMax(), unit * 0.12f}
                      : Rect{0, all.height * 0.02f, all.width, all.height * 0.09f},
            TextAnchor::MiddleCenter, hex(0xffe08a));
    caption(c, appTitle(package), static_cast<int>(unit * 0.13f),
            landscape ? Rect{art.xMax(), unit * 0.2f, all.width - art.xMax(), unit * 0.2f}
                      : Rect{0, all.height * 0.44f, all.width, all.height * 0.1f});
    // Must stay inside the click area described above. On a 480-high portrait page it covers about
    // 317 to 365, between the middle and 415; on a landscape page it ends at 0.44 of the height,
    // within the upper half.
    Rect download = landscape ? Rect{all.width * 0.56f, all.height * 0.3f, all.width * 0.36f, all.height * 0.14f}
                              : Rect{all.width * 0.15f, all.height * 0.66f, all.width * 0.7f, all.height * 0.1f};
    c.roundRect(download, download.height / 2, hex(0x40b850));
    caption(c, "FREE DOWNLOAD", static_cast<int>(download.height * 0.5f), download);
    // Must stay outside the click area, so that a tap here continues into the game. Portrait
    // starts at 0.88 * 480 = 422, just below 415; landscape starts at 0.62 of the height.
    Rect next = landscape ? Rect{0, all.height * 0.62f, all.width, all.height * 0.3f}
                          : Rect{0, all.height * 0.88f, all.width, all.height * 0.1f};
    c.rect(next, {0, 0, 0, 0.3f});
    caption(c, postRoll ? "CLOSE >" : "CONTINUE TO THE GAME >", static_cast<int>(unit * 0.05f), next,
            TextAnchor::MiddleCenter, hex(0xc8d0f0));
}

// Lists each picture's name, pixel width, height and painter. Nothing is painted here. The lambdas
// fix the colour or state of a shared painter, so a new variant needs only another entry.
std::vector<Picture> chainPictures() {
    std::vector<Picture> p;
    p.push_back({"ui/start_background", 540, 960, startBackground});
    p.push_back({"ui/button_settings", 96, 96, gear});
    p.push_back({"ui/button_green", 512, 128, [](Canvas& c) { wideButton(c, 0x40b850); }});
    p.push_back({"ui/button_blue", 512, 128, [](Canvas& c) { wideButton(c, 0x3a7ad8); }});
    p.push_back({"ui/button_grey", 512, 128, [](Canvas& c) { wideButton(c, 0x5a6070); }});
    p.push_back({"ui/checkbox_empty", 96, 96, [](Canvas& c) { checkbox(c, false); }});
    p.push_back({"ui/checkbox_ticked", 96, 96, [](Canvas& c) { checkbox(c, true); }});
    p.push_back({"ui/shield", 128, 128, shield});
    // The pre-roll pages shipped with the app, under the name the server's link gives.
    for (bool landscape : {false, true}) {
        // Two entries come out of this loop, 320 x 480 under the plain name and 480 x 320 with the
        // "_landscape" suffix. The painter needs no flag because promotionPage() reads the
        // orientation from the canvas.
        std::string name = std::string("_VorlaneBasic/pp/com.vorlane.frostbite") + (landscape ? "_landscape" : "") + ".jpg";
        p.push_back({name, landscape ? 480 : 320, landscape ? 320 : 480,
                     [](Canvas& c) { promotionPage(c, "com.vorlane.frostbite", false); }});
    }
    return p;
}

}  // namespace vx::pictures
