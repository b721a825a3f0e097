// The art of the cross-promotion and the way out: the quit menu, the resume picture and the
// social-network dialog (each drawn at twice the size their touch areas are given in), the menu
// icons, the rating dialogs' cards, buttons, stars and characters, and the store icons of the
// maker's apps and shop offers that the demo server hands out.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "assets/pictures/Drawings.h"
#include "assets/pictures/PictureSet.h"

namespace vx::pictures {

namespace {

// A rectangle of the dialogs' touch-area layout (half size) on the full-size picture.
Rect twice(float x, float y, float w, float h) { return {2 * x, 2 * y, 2 * w, 2 * h}; }

// Moves each side of r inward by the same amount, so width and height shrink by twice that. A
// rectangle smaller than 2 * by would come out with a negative size.
Rect inset(Rect r, float by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

// Draws a raised button inside its touch area r: shadow, then body, then a faint highlight near
// the top. The margin of 7 leaves a gap of 14 between tiles whose areas touch, and it keeps the
// shadow, which sits 6 pixels lower than the body, within r.
void tile(Canvas& c, Rect r, Color fill) {
    const Rect b = inset(r, 7);
    c.roundRect({b.x, b.y + 6, b.width, b.height}, 22, {0, 0, 0, 0.35f});
    c.roundRect(b, 22, fill);
    c.roundRect({b.x + 8, b.y + 6, b.width - 16, b.height * 0.35f}, 16, {1, 1, 1, 0.13f});
}

// The inset of 12 keeps the text 5 pixels inside the tile's body, which is itself inset by 7.
void tileLabel(Canvas& c, Rect r, const char* label, int size) { caption(c, label, size, inset(r, 12)); }

// Covers nearly the whole canvas, so it has to come before a dialog's content. The inner panel
// lies 6 pixels inside the rim on each side, and the shadow reaches 6 pixels below the rim.
void dialogFrame(Canvas& c) {
    const Rect all = c.bounds();
    c.roundRect({6, 10, all.width - 12, all.height - 14}, 34, {0, 0, 0, 0.4f});
    c.roundRect({4, 4, all.width - 12, all.height - 14}, 34, hex(0x1c2760));
    c.roundRect({10, 10, all.width - 24, all.height - 26}, 30, hex(0x27347a));
}

void quitMenuArt(Canvas& c) {
    dialogFrame(c);
    caption(c, "LEAVE VANTORIX?", 46, {24, 18, c.width() - 48, 70});
    c.text("Your best runs are saved.", 24, hex(0xd8def8), {24, 86, c.width() - 48, 40}, TextAnchor::MiddleCenter);
    // These numbers are in half-size units: quit becomes {16, 136, 160, 112} and more starts at x
    // = 176, exactly where quit ends. They have to stay in step with the dialog's touch areas.
    const Rect quit = twice(8, 68, 80, 56), more = twice(88, 68, 80, 56), cancel = twice(168, 68, 81, 56);
    tile(c, quit, hex(0xd8443c));
    tileLabel(c, quit, "QUIT", 38);
    tile(c, more, hex(0xf68024));
    tileLabel(c, more, "MORE\nGAMES", 30);
    tile(c, cancel, hex(0x3aa04a));
    tileLabel(c, cancel, "PLAY ON", 32);
}

void resumeArt(Canvas& c) {
    dialogFrame(c);
    caption(c, "PAUSED", 58, {24, 22, c.width() - 48, 80});
    const Rect button = twice(49, 56, 154, 51);
    tile(c, button, hex(0x3aa04a));
    // m is the play triangle's anchor. The button is {98, 112, 308, 102}, so m is (156, 163), the
    // triangle ends at x = 178 and the caption starts at 184, just clear of it.
    const Vec2 m{button.x + 58, button.y + button.height / 2};
    const std::array<Vec2, 3> play = {Vec2{m.x - 16, m.y - 22}, Vec2{m.x - 16, m.y + 22}, Vec2{m.x + 22, m.y}};
    c.polygon(play, Color::white());
    caption(c, "TAP TO PLAY ON", 34, {button.x + 86, button.y, button.width - 100, button.height});
}

// Draws a bird facing right, with each offset and radius a share of s. Body, head, beak and tail
// overlap in the same white and merge into one silhouette, so the eye has to be drawn last or the
// head would hide it.
void bird(Canvas& c, Vec2 m, float s) {
    c.circle({m.x - s * 0.05f, m.y + s * 0.05f}, s * 0.42f, Color::white());
    c.circle({m.x + s * 0.28f, m.y - s * 0.28f}, s * 0.2f, Color::white());
    const std::array<Vec2, 3> beak = {Vec2{m.x + s * 0.4f, m.y - s * 0.36f}, Vec2{m.x + s * 0.68f, m.y - s * 0.32f},
                                      Vec2{m.x + s * 0.42f, m.y - s * 0.2f}};
    c.polygon(beak, Color::white());
    const std::array<Vec2, 3> tail = {Vec2{m.x - s * 0.4f, m.y + s * 0.1f}, Vec2{m.x - s * 0.78f, m.y - s * 0.18f},
                                      Vec2{m.x - s * 0.5f, m.y + s * 0.32f}};
    c.polygon(tail, Color::white());
    c.circle({m.x + s * 0.32f, m.y - s * 0.32f}, s * 0.045f, hex(0x1d9bf0));
}

void socialMenuArt(Canvas& c) {
    dialogFrame(c);
    // Five tiles and a heading share a grid of three columns and two rows. title is the upper
    // right cell, which gets text but no tile under it.
    const Rect facebook = twice(8, 7, 80, 56), twitter = twice(88, 7, 80, 56), youtube = twice(8, 68, 80, 56);
    const Rect more = twice(88, 68, 80, 56), cancel = twice(168, 68, 81, 56), title = twice(168, 7, 81, 56);
    tile(c, facebook, hex(0x3b5bb8));
    caption(c, "f", 64, {facebook.x, facebook.y + 4, facebook.width, 70});
    c.text("FACEBOOK", 18, Color::white(), {facebook.x, facebook.y + 74, facebook.width, 26}, TextAnchor::MiddleCenter);
    tile(c, twitter, hex(0x1d9bf0));
    bird(c, {twitter.x + twitter.width / 2, twitter.y + 44}, 46);
    c.text("TWITTER", 18, Color::white(), {twitter.x, twitter.y + 74, twitter.width, 26}, TextAnchor::MiddleCenter);
    tile(c, youtube, hex(0xe02a2a));
    const Vec2 m{youtube.x + youtube.width / 2, youtube.y + 42};
    c.roundRect({m.x - 34, m.y - 22, 68, 44}, 14, Color::white());
    const std::array<Vec2, 3> play = {Vec2{m.x - 9, m.y - 12}, Vec2{m.x - 9, m.y + 12}, Vec2{m.x + 13, m.y}};
    c.polygon(play, hex(0xe02a2a));
    c.text("YOUTUBE", 18, Color::white(), {youtube.x, youtube.y + 74, youtube.width, 26}, TextAnchor::MiddleCenter);
    tile(c, more, hex(0xf68024));
    // i % 2 is the column and i / 2 the row of a small 2 by 2 grid: i = 3 lands at offset (52 +
    // 30, 18 + 28) = (82, 46) within the tile.
    for (int i = 0; i < 4; ++i)
        c.roundRect({more.x + 52 + static_cast<float>(i % 2) * 30, more.y + 18 + static_cast<float>(i / 2) * 28, 24, 24},
                    6, Color::white());
    c.text("MORE GAMES", 18, Color::white(), {more.x, more.y + 74, more.width, 26}, TextAnchor::MiddleCenter);
    tile(c, cancel, hex(0x5a6488));
    tileLabel(c, cancel, "CLOSE", 32);
    caption(c, "FOLLOW\nUS!", 36, inset(title, 10), TextAnchor::MiddleCenter, hex(0xffe08a));
}

// Lays down the shared icon plate, so it has to run before the emblem. bottom is the solid body
// colour, and top is a translucent sheen over roughly the upper half. On a 128 pixel canvas the
// body spans y = 2 to 120 and the shadow 8 to 126.
void roundIcon(Canvas& c, unsigned top, unsigned bottom) {
    const Rect all = c.bounds();
    c.roundRect({4, 8, all.width - 8, all.height - 10}, all.width * 0.24f, {0, 0, 0, 0.35f});
    c.roundRect({4, 2, all.width - 8, all.height - 10}, all.width * 0.24f, hex(bottom));
    c.roundRect({8, 6, all.width - 16, (all.height - 16) * 0.55f}, all.width * 0.2f, hex(top, 0.6f));
}

void socialIcon(Canvas& c) {
    roundIcon(c, 0x6a7ae8, 0x3a48b0);
    const float w = c.width();
    const Vec2 a{w * 0.33f, w * 0.48f}, b{w * 0.67f, w * 0.28f}, d{w * 0.67f, w * 0.68f};
    // The links go first so that the circles at a, b and d cover their ends.
    c.line(a, b, w * 0.05f, Color::white());
    c.line(a, d, w * 0.05f, Color::white());
    for (Vec2 p : {a, b, d}) c.circle(p, w * 0.11f, Color::white());
}

// Returns the outline of a five-pointed star, alternating tips (even i) with notches (odd i) in
// steps of 36 degrees. Starting at -kPi / 2 puts the first tip straight up, because y grows
// downwards: point 0 is (m.x, m.y - outer). innerShare is the notch radius as a share of outer, so
// a smaller value gives thinner points.
std::array<Vec2, 10> starPoints(Vec2 m, float outer, float innerShare) {
    std::array<Vec2, 10> points;
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * kPi / 5 - kPi / 2, r = (i % 2) ? outer * innerShare : outer;
        points[static_cast<size_t>(i)] = {m.x + std::cos(a) * r, m.y + std::sin(a) * r};
    }
    return points;
}

void rateBadge(Canvas& c) {
    roundIcon(c, 0xffd75a, 0xe89a10);
    const float w = c.width();
    // The dark star is larger and slightly lower than the white one, so it shows as an outline
    // that is heavier at the bottom. On 128 pixels the outer radii are about 46 and 40.
    c.polygon(starPoints({w / 2, w * 0.5f}, w * 0.36f, 0.45f), hex(0x8a5a08));
    c.polygon(starPoints({w / 2, w * 0.49f}, w * 0.31f, 0.45f), Color::white());
}

void moreGamesIcon(Canvas& c) {
    roundIcon(c, 0x4a5a90, 0x242c50);
    const float w = c.width(), s = w * 0.24f;
    const unsigned colours[] = {0xf68024, 0x3a7ad8, 0x40b850, 0xe04848};
    // Cells of side s stand w * 0.05 apart, with i % 2 as column and i / 2 as row. The last one (i
    // = 3) starts at x = 0.53 * w, which is 67.84 on a 128 pixel icon.
    for (int i = 0; i < 4; ++i)
        c.roundRect({w * 0.24f + static_cast<float>(i % 2) * (s + w * 0.05f), w * 0.2f + static_cast<float>(i / 2) * (s + w * 0.05f),
                     s, s},
                    s * 0.25f, hex(colours[i]));
}

void backToMenuIcon(Canvas& c) {
    roundIcon(c, 0x6a7ae8, 0x3a48b0);
    const float w = c.width();
    const std::array<Vec2, 3> roof = {Vec2{w * 0.5f, w * 0.2f}, Vec2{w * 0.2f, w * 0.5f}, Vec2{w * 0.8f, w * 0.5f}};
    c.polygon(roof, Color::white());
    // The walls start at 0.48, a little above the roof's base at 0.5, so no gap can show between
    // the two shapes.
    c.rect({w * 0.3f, w * 0.48f, w * 0.4f, w * 0.3f}, Color::white());
    // The door has the plate's body colour, which makes it look cut out of the house. It ends at
    // 0.78, level with the walls, and its colour has to follow the one given to roundIcon.
    c.rect({w * 0.44f, w * 0.6f, w * 0.12f, w * 0.18f}, hex(0x3a48b0));
}

// A radius of 0.48 of the width leaves a thin clear margin on a square canvas, so the disc's edge
// is not cut off.
void spinnerBack(Canvas& c) { c.circle({c.width() / 2, c.height() / 2}, c.width() * 0.48f, {0.05f, 0.06f, 0.12f, 0.75f}); }

// The rating dialogs' card: a light body under a dark header band.
void ratingCard(Canvas& c) {
    const Rect all = c.bounds();
    c.roundRect({10, 18, all.width - 20, all.height - 24}, 48, {0, 0, 0, 0.35f});
    c.roundRect({8, 8, all.width - 20, all.height - 24}, 48, hex(0xf3f5ff));
    c.roundRect({8, 8, all.width - 20, 240}, 48, hex(0x2a3a8a));
    // Squares off the header's lower corners. The rounded header ends at y = 248 and its corners
    // begin to curve at 200, so a plain rectangle from 180 to 248 covers both curves and lets the
    // orange strip below meet a straight edge.
    c.rect({8, 180, all.width - 20, 68}, hex(0x2a3a8a));
    c.rect({8, 248, all.width - 20, 8}, hex(0xffb030));
}

void ratingHeart(Canvas& c) {
    const float w = c.width();
    // Two overlapping circles make the lobes and a triangle the point, all in one red so that the
    // joins vanish. The glint and the star come afterwards because they lie on top.
    c.circle({w * 0.33f, w * 0.38f}, w * 0.22f, hex(0xe8404a));
    c.circle({w * 0.67f, w * 0.38f}, w * 0.22f, hex(0xe8404a));
    const std::array<Vec2, 3> point = {Vec2{w * 0.13f, w * 0.46f}, Vec2{w * 0.87f, w * 0.46f}, Vec2{w * 0.5f, w * 0.9f}};
    c.polygon(point, hex(0xe8404a));
    c.circle({w * 0.28f, w * 0.3f}, w * 0.06f, {1, 1, 1, 0.5f});
    c.polygon(starPoints({w * 0.5f, w * 0.52f}, w * 0.2f, 0.45f), hex(0xffd040));
}

void ratingCharacter(Canvas& c, unsigned body, float lean) {
    const float w = c.width();
    c.circle({w / 2, w * 0.55f}, w * 0.42f, hex(0xdfe6ff));
    runnerFigure(c, {w * 0.5f, w * 0.9f}, w * 0.7f, hex(body), lean);
    // The three stars form a shallow arch: x is 0.18, 0.5 and 0.82 of the width, and the middle
    // one sits higher, at 0.16 instead of 0.22.
    for (int i = 0; i < 3; ++i)
        c.polygon(starPoints({w * (0.18f + 0.32f * static_cast<float>(i)), w * (0.16f + (i == 1 ? 0.0f : 0.06f))}, w * 0.08f, 0.45f),
                  hex(0xffc820));
}

// Draws a pill without a label, as a button picture of its own and as the base for sendIcon and
// checkIcon. The corner radius is half the body's height, so the ends are full half circles: a
// height of 128 gives a body of 116 and a radius of 58.
void blankButton(Canvas& c, unsigned color) {
    const Rect all = c.bounds();
    c.roundRect({4, 10, all.width - 8, all.height - 12}, (all.height - 12) / 2, {0, 0, 0, 0.3f});
    c.roundRect({4, 2, all.width - 8, all.height - 12}, (all.height - 12) / 2, hex(color));
    c.roundRect({18, 8, all.width - 36, (all.height - 12) * 0.4f}, (all.height - 12) * 0.2f, {1, 1, 1, 0.15f});
}

void sendIcon(Canvas& c) {
    blankButton(c, 0x3aa04a);
    // Subtracting 12 gives the height of blankButton's body without its shadow, so the emblem is
    // placed by the visible pill. At 120 pixels high, h is 108.
    const float w = c.width(), h = c.height() - 12;
    const std::array<Vec2, 3> plane = {Vec2{w * 0.3f, h * 0.22f}, Vec2{w * 0.72f, h * 0.5f}, Vec2{w * 0.3f, h * 0.78f}};
    c.polygon(plane, Color::white());
    // The fold shares the plane's left edge and repeats the button's colour, so it reads as a
    // notch. If the colour passed to blankButton changes, this one has to change too.
    const std::array<Vec2, 3> fold = {Vec2{w * 0.3f, h * 0.22f}, Vec2{w * 0.44f, h * 0.5f}, Vec2{w * 0.3f, h * 0.78f}};
    c.polygon(fold, hex(0x3aa04a));
}

void checkIcon(Canvas& c) {
    blankButton(c, 0x3a7ad8);
    const float w = c.width(), h = c.height() - 12;
    // Both strokes share the point (0.47 * w, 0.68 * h), which forms the corner of the tick.
    c.line({w * 0.36f, h * 0.52f}, {w * 0.47f, h * 0.68f}, h * 0.1f, Color::white());
    c.line({w * 0.47f, h * 0.68f}, {w * 0.66f, h * 0.32f}, h * 0.1f, Color::white());
}

void speechBubble(Canvas& c) {
    const Rect all = c.bounds();
    // The body ends at height - 46 while the tail starts at height - 50, so they overlap by 4
    // pixels and no seam shows between them.
    c.roundRect({4, 4, all.width - 8, all.height - 50}, 40, hex(0xffffff));
    const std::array<Vec2, 3> tail = {Vec2{all.width * 0.18f, all.height - 50}, Vec2{all.width * 0.1f, all.height - 4},
                                      Vec2{all.width * 0.32f, all.height - 50}};
    c.polygon(tail, hex(0xffffff));
}

void feedbackBox(Canvas& c) {
    const Rect all = c.bounds();
    // The border is the part of this larger shape that the white one, inset by 4, leaves
    // uncovered.
    c.roundRect(all, 24, hex(0x9aa4cc));
    c.roundRect(inset(all, 4), 21, hex(0xffffff));
}

void appListBackground(Canvas& c) {
    const Rect all = c.bounds();
    c.verticalGradient(all, hex(0x2a3a8a), hex(0x0e1432));
    for (int i = 0; i < 9; ++i) {
        // The faint slanting bands start 0.12 of the height apart: 115.2 pixels on a 960 high
        // picture, with the last one (i = 8) starting at 921.6. Each drops by 0.4 of the width on
        // its way across.
        const float y = all.height * 0.12f * static_cast<float>(i);
        c.line({0, y}, {all.width, y + all.width * 0.4f}, all.width * 0.03f, {1, 1, 1, 0.035f});
    }
}

// The 32-bit FNV-1a hash. It depends on nothing but the bytes of the name, so storeIcon gives an
// app the same colour on each run and platform; std::hash makes no such promise.
uint32_t nameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // The cast to uint8_t keeps bytes above 127 from being sign-extended where char is signed. The
    // multiplication is meant to wrap around, which is well defined for unsigned values.
    for (char ch : name) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    return h;
}

// Finds word anywhere in name, even inside a longer word, and is case-sensitive: "coin" matches
// "coins" but not "Coin".
bool mentions(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }

// Three lines through the centre, 60 degrees apart, make the six arms, and each arm gets a pair of
// barbs.
void snowflake(Canvas& c, Vec2 m, float r) {
    for (int i = 0; i < 3; ++i) {
        const float a = static_cast<float>(i) * kPi / 3;
        const Vec2 d{std::cos(a) * r, std::sin(a) * r};
        c.line(m - d, m + d, r * 0.16f, Color::white());
        for (float s : {-1.0f, 1.0f}) {
            // s picks one of the line's two ends. For d = (30, 0) and s = 1 the barbs start at
            // 18.6 along the arm and end at (25.2, 7.5) and (25.2, -7.5), so they point outwards.
            const Vec2 tip = m + d * (0.62f * s);
            const Vec2 n{-d.y * 0.25f, d.x * 0.25f};
            c.line(tip, tip + d * (0.22f * s) + n, r * 0.1f, Color::white());
            c.line(tip, tip + d * (0.22f * s) - n, r * 0.1f, Color::white());
        }
    }
}

// Draws a tank facing right, with s as its scale. The dark track comes first because the white
// hull overlaps its upper edge, and the wheels come after the track they sit on.
void tank(Canvas& c, Vec2 m, float s) {
    c.roundRect({m.x - s * 0.55f, m.y + s * 0.05f, s * 1.1f, s * 0.32f}, s * 0.16f, hex(0x1e2a18));
    c.roundRect({m.x - s * 0.48f, m.y - s * 0.2f, s * 0.96f, s * 0.3f}, s * 0.08f, Color::white());
    c.roundRect({m.x - s * 0.24f, m.y - s * 0.42f, s * 0.46f, s * 0.26f}, s * 0.1f, Color::white());
    c.line({m.x + s * 0.18f, m.y - s * 0.3f}, {m.x + s * 0.66f, m.y - s * 0.42f}, s * 0.09f, Color::white());
    for (int i = 0; i < 4; ++i) c.circle({m.x - s * 0.38f + static_cast<float>(i) * s * 0.25f, m.y + s * 0.21f}, s * 0.09f, hex(0x8a9a70));
}

}  // namespace

// Builds an app's icon from its name alone: the hash picks the hue, words in the name pick the
// emblem, and the last name part becomes the label. Sizes are shares of the canvas, so it works at
// different resolutions, and the canvas is cleared first.
void storeIcon(Canvas& c, std::string_view name) {
    const float w = c.width(), h = c.height();
    const uint32_t hash = nameHash(name);
    const float hue = static_cast<float>(hash % 360);
    // Converts hue and brightness to RGB with a fixed saturation of 0.65; i is the sixth of the
    // colour circle and f the position within it. Hue 90 at light 0.85 gives i = 1 and f = 0.5, so
    // the result is {q, v, p}, about (0.57, 0.85, 0.30), a green. Since hue stays below 360, i
    // stays within the table.
    auto shade = [hue](float light) {
        const float k = hue / 60;
        const int i = static_cast<int>(k) % 6;
        const float f = k - std::floor(k);
        const float v = light, p = v * 0.35f, q = v * (1 - 0.65f * f), t = v * (0.35f + 0.65f * f);
        const float rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
        return Color{rgb[i][0], rgb[i][1], rgb[i][2], 1};
    };
    c.clear(Color::clear());
    c.roundRect({0, 0, w, h}, w * 0.22f, shade(0.55f));
    c.verticalGradient({w * 0.06f, h * 0.06f, w * 0.88f, h * 0.5f}, shade(0.85f), shade(0.6f));
    c.roundRect({w * 0.06f, h * 0.06f, w * 0.88f, h * 0.88f}, w * 0.18f, {1, 1, 1, 0.08f});
    const Vec2 m{w / 2, h * 0.46f};
    // The first match wins, so the order matters: a name with both "skyrun" and "coin" gets the
    // runner. Names that match no word fall through to the star.
    if (mentions(name, "skyrun")) {
        c.circle({w * 0.72f, h * 0.28f}, w * 0.12f, hex(0xfff0a0));
        runnerFigure(c, {w * 0.46f, h * 0.78f}, h * 0.6f, Color::white(), 14);
    } else if (mentions(name, "coin")) {
        coin(c, {w * 0.4f, h * 0.5f}, w * 0.2f);
        coin(c, {w * 0.6f, h * 0.42f}, w * 0.2f);
    } else if (mentions(name, "frost") || mentions(name, "snow")) {
        snowflake(c, m, w * 0.3f);
    } else if (mentions(name, "tank")) {
        tank(c, {w / 2, h * 0.5f}, w * 0.7f);
    } else if (mentions(name, "noads")) {
        c.ring(m, w * 0.3f, w * 0.07f, Color::white());
        c.line({m.x - w * 0.2f, m.y + w * 0.2f}, {m.x + w * 0.2f, m.y - w * 0.2f}, w * 0.07f, Color::white());
        caption(c, "ADS", static_cast<int>(h * 0.16f), {0, m.y - h * 0.1f, w, h * 0.2f});
    } else {
        c.polygon(starPoints(m, w * 0.28f, 0.45f), Color::white());
    }
    // The app's short name under the emblem: the last part of the package name.
    std::string label(name.substr(name.rfind('.') == std::string_view::npos ? 0 : name.rfind('.') + 1));
    // "com.vorlane.skyrun" ends up as SKYRUN, and a name without a dot is used whole. The cast is
    // needed because std::toupper is undefined for negative char values other than EOF.
    for (char& ch : label) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    caption(c, label, static_cast<int>(h * 0.13f), {w * 0.05f, h * 0.76f, w * 0.9f, h * 0.18f});
}

std::vector<Picture> promoPictures() {
    std::vector<Picture> p;
    // The dialog pictures are 514 by 264, twice a layout of 257 by 132. Their art uses fixed pixel
    // positions, so a new size here means new coordinates in the drawing functions too.
    p.push_back({"ui/quit_menu", 514, 264, quitMenuArt});
    p.push_back({"ui/resume", 514, 264, resumeArt});
    p.push_back({"ui/social_menu", 514, 264, socialMenuArt});
    p.push_back({"ui/social_icon", 128, 128, socialIcon});
    p.push_back({"ui/rate_badge", 128, 128, rateBadge});
    p.push_back({"ui/more_games_icon", 128, 128, moreGamesIcon});
    p.push_back({"ui/back_to_menu", 128, 128, backToMenuIcon});
    p.push_back({"ui/spinner_back", 128, 128, spinnerBack});
    p.push_back({"ui/rating_card", 900, 1000, ratingCard});
    p.push_back({"ui/rating_heart", 300, 300, ratingHeart});
    // The lambdas fix the body colour and the lean, which lets one drawing function serve three
    // pictures with the plain signature that Picture::paint takes.
    p.push_back({"ui/rating_character_1", 360, 360, [](Canvas& c) { ratingCharacter(c, 0xf68024, 12); }});
    p.push_back({"ui/rating_character_2", 360, 360, [](Canvas& c) { ratingCharacter(c, 0x3a7ad8, -6); }});
    p.push_back({"ui/rating_character_3", 360, 360, [](Canvas& c) { ratingCharacter(c, 0x40b850, 20); }});
    p.push_back({"ui/button_orange", 512, 128, [](Canvas& c) { blankButton(c, 0xf68024); }});
    p.push_back({"ui/button_send", 200, 120, sendIcon});
    p.push_back({"ui/button_check", 200, 120, checkIcon});
    p.push_back({"ui/speech_bubble", 520, 300, speechBubble});
    p.push_back({"ui/feedback_box", 760, 260, feedbackBox});
    p.push_back({"ui/applist_background", 540, 960, appListBackground});
    return p;
}

}  // namespace vx::pictures
