// The game's own pictures: title and tutorial pages, countdown, death pictures, coin bar and
// the icons of the HUD.
#include <array>
#include <cmath>
#include <string>

#include "assets/pictures/Drawings.h"
#include "assets/pictures/PictureSet.h"

namespace vx::pictures {

namespace {

// The tutorial page uses these as border, inner plate and highlight; kAccent also colours the
// gesture arrows.
const Color kNight = hex(0x1c2450);
const Color kPanel = hex(0x26306a);
const Color kAccent = hex(0xff9a28);

// A strip of track seen from behind the runner, narrowing toward the horizon.
void trackStrip(Canvas& c, Rect r) {
    // The road is 12 % of r's width at the top and 72 % at the bottom, centred on cx.
    float cx = r.x + r.width / 2;
    std::array<Vec2, 4> road = {Vec2{cx - r.width * 0.06f, r.y}, Vec2{cx + r.width * 0.06f, r.y},
                                Vec2{cx + r.width * 0.36f, r.yMax()}, Vec2{cx - r.width * 0.36f, r.yMax()}};
    c.polygon(road, hex(0xccba9c));
    for (int i = 1; i < 6; ++i) {
        // The power bunches the joints near the horizon for depth: the first lies at about 0.06 of
        // the height and the fifth at 0.75, where even spacing would give 0.17 and 0.83.
        float t = std::pow(static_cast<float>(i) / 6, 1.6f);
        // Uses the same 0.06 and 0.36 shares as the road's corners, so each joint ends on the
        // road's edges. Change both together.
        float y = lerp(r.y, r.yMax(), t), half = lerp(r.width * 0.06f, r.width * 0.36f, t);
        c.line({cx - half, y}, {cx + half, y}, 2 + 3 * t, hex(0x9c886e));
    }
}

// The phone of a tutorial page: the track on its screen, the runner, and the finger's gesture.
void tutorialPhone(Canvas& c, Rect phone, int step) {
    // Scales every offset below with the phone. On the 1040 x 1720 page the phone is 473 wide, so
    // u is about 1.89.
    float u = phone.width / 250;  // the drawing is laid out for a phone 250 wide
    c.roundRect(phone, 30 * u, hex(0x101428));
    Rect screen{phone.x + 14 * u, phone.y + 40 * u, phone.width - 28 * u, phone.height - 80 * u};
    c.roundRect(screen, 12 * u, hex(0x5aa0e6));
    trackStrip(c, {screen.x, screen.y + screen.height * 0.3f, screen.width, screen.height * 0.7f});
    Vec2 mid{phone.x + phone.width / 2, phone.y + phone.height / 2 + 20 * u};
    // Step 1 swipes up, step 2 down, and step 3 shows left and right as two arrows at different
    // heights so that they don't cover each other.
    if (step == 1) arrow(c, {mid.x, mid.y + 90 * u}, {mid.x, mid.y - 110 * u}, 22 * u, kAccent);
    if (step == 2) arrow(c, {mid.x, mid.y - 110 * u}, {mid.x, mid.y + 90 * u}, 22 * u, kAccent);
    if (step == 3) {
        arrow(c, {mid.x + 15 * u, mid.y - 40 * u}, {mid.x - 95 * u, mid.y - 40 * u}, 18 * u, kAccent);
        arrow(c, {mid.x - 15 * u, mid.y + 50 * u}, {mid.x + 95 * u, mid.y + 50 * u}, 18 * u, kAccent);
    }
    // The fingertip marks where the swipe begins: 20 units beyond the arrow's tail, above it for
    // the downward swipe and below it for the upward one. In step 3 it rests under both arrows.
    c.circle({mid.x, step == 2 ? mid.y - 130 * u : mid.y + 110 * u}, 24 * u, {1, 1, 1, 0.85f});
    // Leaning back by 50 degrees makes the figure slide; the other steps use the ordinary forward
    // lean.
    runnerFigure(c, {phone.x + phone.width * 0.72f, screen.yMax() - 20 * u}, 90 * u, hex(0xf68024),
                 step == 2 ? -50.0f : 10.0f);
}

// A portrait page read top to bottom: the headline, the gesture, what it does, the keys.
void tutorialPage(Canvas& c, const char* title, const char* body, const char* keys, int step) {
    // Rows are placed by shares of the height, and each must end before the next starts. At 1720
    // high the phone covers 327 to 1187, the body text 1238 to 1496 and the key plate 1522 to
    // 1634.
    Rect all = c.bounds();
    float w = all.width, h = all.height, margin = w * 0.07f, tw = w - 2 * margin;
    // Round corners over the game behind: the page is drawn with its transparency.
    c.roundRect({12, 18, w - 24, h - 24}, 32, {0, 0, 0, 0.35f});
    c.roundRect({12, 12, w - 24, h - 24}, 28, kNight);
    c.roundRect({20, 20, w - 40, h - 40}, 22, kPanel);
    // The total is fixed text, matching the three tutorial pages registered in hudPictures().
    // Another page needs this changed too.
    std::string counter = std::to_string(step) + " / 3";
    caption(c, counter, 44, {margin, h * 0.03f, tw, h * 0.04f}, TextAnchor::MiddleRight, kAccent);
    // 110 is the largest size tried; a long title such as the one for step 3 wraps or shrinks
    // within its box.
    caption(c, title, 110, {margin, h * 0.07f, tw, h * 0.1f});
    float phoneHeight = h * 0.5f, phoneWidth = phoneHeight * 0.55f;
    tutorialPhone(c, {(w - phoneWidth) / 2, h * 0.19f, phoneWidth, phoneHeight}, step);
    // The transparent outline colour is unused at width 0; it is passed only to reach the word
    // wrap argument.
    c.text(body, 60, hex(0xdde4ff), {margin, h * 0.72f, tw, h * 0.15f}, TextAnchor::UpperCenter, Color::clear(), 0, true);
    Rect plate{margin, h * 0.885f, tw, h * 0.065f};
    c.roundRect(plate, plate.height * 0.3f, hex(0x3a4690));
    // No word wrap here, so a long key list gets smaller instead of breaking onto a second line.
    // The 30-pixel inset keeps it off the plate's rounded ends.
    c.text(keys, 48, hex(0xffe08a), {plate.x + 30, plate.y, plate.width - 60, plate.height}, TextAnchor::MiddleCenter);
}

// A square picture that the game scales and crops to fill the screen: a tall phone sees its
// middle 56 % of the width, a wide screen its middle 56 % of the height. Every word keeps to
// the middle square (shares 0.235 to 0.765 both ways, a little inside for the outlines), so no
// screen shape from 9:16 to 16:9 cuts one; the sky, road and clouds fill what lies outside.
void titlePage(Canvas& c) {
    Rect all = c.bounds();
    // Both directions are measured in shares of the width, so the canvas must be square.
    float s = all.width;
    c.verticalGradient(all, hex(0x3c7ad8), hex(0xffc890));
    c.circle({s * 0.8f, s * 0.3f}, s * 0.085f, hex(0xfff2c0));
    // Eight clouds of two overlapping discs, spread from 0.02 to 0.965 of the width. i % 3 cycles
    // their heights through 0.06, 0.10 and 0.14.
    for (int i = 0; i < 8; ++i) {
        float x = s * (0.02f + 0.135f * static_cast<float>(i)), y = s * (0.06f + 0.04f * static_cast<float>(i % 3));
        c.circle({x, y}, s * 0.05f, {1, 1, 1, 0.8f});
        c.circle({x + s * 0.05f, y + s * 0.01f}, s * 0.04f, {1, 1, 1, 0.8f});
    }
    // Two smaller clouds lower down, one on each side of the title's words.
    for (int i = 0; i < 2; ++i) {
        float x = s * (0.1f + 0.74f * static_cast<float>(i)), y = s * (0.36f - 0.04f * static_cast<float>(i));
        c.circle({x, y}, s * 0.035f, {1, 1, 1, 0.7f});
        c.circle({x + s * 0.035f, y + s * 0.007f}, s * 0.028f, {1, 1, 1, 0.7f});
    }
    // Wider than the canvas so the road still reaches both edges at the bottom.
    trackStrip(c, {-s * 0.3f, s * 0.42f, s * 1.6f, s * 0.58f});
    for (int i = 0; i < 4; ++i) {
        float t = static_cast<float>(i);
        // Coins grow and spread as they come nearer. Their centres lie at 0.445, 0.470, 0.501 and
        // 0.538 of the height, and their radii rise from 0.009 to 0.021.
        coin(c, {s / 2, s * (0.445f + 0.022f * t + 0.003f * t * t)}, s * (0.009f + 0.004f * t));
    }
    // Painted after the road and coins so that the runner covers them; the feet end just above the
    // start plate.
    runnerFigure(c, {s * 0.5f, s * 0.655f}, s * 0.18f, hex(0xf68024), 12);
    caption(c, "VANTORIX", static_cast<int>(s * 0.11f), {s * 0.25f, s * 0.245f, s * 0.5f, s * 0.09f});
    caption(c, "RUN  ·  JUMP\nSLIDE  ·  TURN", static_cast<int>(s * 0.04f), {s * 0.3f, s * 0.34f, s * 0.4f, s * 0.075f},
            TextAnchor::MiddleCenter, hex(0xffe08a));
    Rect plate{s * 0.265f, s * 0.675f, s * 0.47f, s * 0.07f};
    c.roundRect(plate, plate.height / 2, {0.1f, 0.1f, 0.2f, 0.75f});
    // Keeps the words clear of the plate's semicircular ends. At 1024 the plate is about 72 high
    // and the inset 29.
    float inset = plate.height * 0.4f;
    caption(c, "TAP TO START", static_cast<int>(s * 0.045f), {plate.x + inset, plate.y, plate.width - 2 * inset, plate.height});
}

void countdown(Canvas& c, const char* label, Color color) {
    // The radii are in pixels for a 256-pixel canvas: the shadow's lowest point is 128 + 8 + 118 =
    // 254. The coloured disc leaves a 14-pixel white rim.
    Vec2 mid{c.width() / 2, c.height() / 2};
    c.circle({mid.x + 4, mid.y + 8}, 118, {0, 0, 0, 0.3f});
    c.circle(mid, 118, hex(0xffffff));
    c.circle(mid, 104, color);
    // label[1] is the terminator for a single character, which gets the large size; "GO!" gets the
    // smaller one. The label must not be empty, as the read would then pass its end.
    caption(c, label, label[1] ? 96 : 150, c.bounds());
}

// The death pictures: the cause as a small drawing beside its words.
void deathPicture(Canvas& c, int kind, const char* headline, const char* hint) {
    Rect all = c.bounds();
    // Sized so that the panel's shadow fits too: on 512 x 256 it ends at 510 across and 250 down.
    panel(c, {8, 8, all.width - 16, all.height - 24}, 30, hex(0x8a2030));
    // The icon's disc covers x 36 to 220, and the words start at 240. The drawings below use pixel
    // offsets from this centre.
    Vec2 icon{128, all.height / 2};
    c.circle(icon, 92, hex(0x5a1020));
    // Kinds match the order of the deaths table in hudPictures(), counted from 1. The sixth has no
    // case of its own and takes the default.
    switch (kind) {
        case 1: {  // land mine
            c.circle({icon.x, icon.y + 10}, 52, hex(0x303038));
            c.line({icon.x + 30, icon.y - 30}, {icon.x + 55, icon.y - 60}, 8, hex(0xb08050));
            // Eight sparks around the fuse's tip, each running from 8 to 22 pixels out so that the
            // middle stays open.
            for (int i = 0; i < 8; ++i) {
                float a = static_cast<float>(i) * kPi / 4;
                c.line({icon.x + 62 + std::cos(a) * 8, icon.y - 66 + std::sin(a) * 8},
                       {icon.x + 62 + std::cos(a) * 22, icon.y - 66 + std::sin(a) * 22}, 5, hex(0xffd040));
            }
            break;
        }
        case 2: {  // fell off the track
            c.rect({icon.x - 70, icon.y - 20, 90, 22}, hex(0xccba9c));
            arrow(c, {icon.x + 10, icon.y - 30}, {icon.x + 55, icon.y + 60}, 14, hex(0xffd040));
            // A lean of 60 degrees shows the runner toppling off the slab's end.
            runnerFigure(c, {icon.x + 40, icon.y - 10}, 60, Color::white(), 60);
            break;
        }
        case 3: {  // ran into the corner
            c.rect({icon.x + 20, icon.y - 70, 30, 140}, hex(0xccba9c));
            runnerFigure(c, {icon.x - 10, icon.y + 60}, 110, Color::white(), 20);
            // Six rays from one point between the runner and the wall mark the impact.
            for (int i = 0; i < 6; ++i) {
                float a = static_cast<float>(i) * kPi / 3;
                c.line({icon.x + 15, icon.y - 20}, {icon.x + 15 + std::cos(a) * 30, icon.y - 20 + std::sin(a) * 30}, 5,
                       hex(0xffd040));
            }
            break;
        }
        case 4: {  // hit the beam with the head
            c.rect({icon.x - 75, icon.y - 62, 150, 26}, hex(0x6c5a48));
            // With height 120 and the feet at +75, the head's centre lands near (12, -35), on the
            // beam's lower edge at -36. The yellow mark below is placed by that, so move them
            // together.
            runnerFigure(c, {icon.x, icon.y + 75}, 120, Color::white(), 0);
            c.circle({icon.x + 12, icon.y - 32}, 10, hex(0xffd040));
            break;
        }
        case 5: {  // tripped over the low wall
            // The wall comes first so that the runner, pitched forwards by 70 degrees, lies over
            // it.
            c.rect({icon.x - 10, icon.y + 25, 40, 40}, hex(0xccba9c));
            runnerFigure(c, {icon.x - 20, icon.y + 60}, 100, Color::white(), 70);
            break;
        }
        default: {  // fell into a gap
            // The two slabs leave a 50-pixel opening from -25 to 25, and the arrow falls through
            // its middle.
            c.rect({icon.x - 80, icon.y - 5, 55, 20}, hex(0xccba9c));
            c.rect({icon.x + 25, icon.y - 5, 55, 20}, hex(0xccba9c));
            arrow(c, {icon.x, icon.y - 50}, {icon.x, icon.y + 70}, 14, hex(0xffd040));
            break;
        }
    }
    caption(c, headline, 58, {240, 40, all.width - 260, 110}, TextAnchor::MiddleLeft);
    // Starts at y 150, where the headline's box ends, and wraps; both boxes stop 20 pixels short
    // of the right edge.
    c.text(hint, 30, hex(0xffd8d8), {240, 150, all.width - 260, 80}, TextAnchor::UpperLeft, Color::clear(), 0, true);
}

void icon(Canvas& c, int kind) {
    Vec2 m{c.width() / 2, c.height() / 2};
    float r = c.width() * 0.42f;
    switch (kind) {
        case 0: coin(c, m, r); break;
        case 1:  // distance: a flag
            c.line({m.x - r * 0.5f, m.y + r}, {m.x - r * 0.5f, m.y - r}, r * 0.18f, hex(0xeeeeee));
            // The temporary array lives until the end of this statement. That is long enough,
            // since polygon() finishes painting before it returns.
            c.polygon(std::array<Vec2, 3>{Vec2{m.x - r * 0.45f, m.y - r}, Vec2{m.x + r * 0.8f, m.y - r * 0.55f},
                                          Vec2{m.x - r * 0.45f, m.y - r * 0.1f}},
                      hex(0xff5a3c));
            break;
        case 2:  // enemies: a fist-sized star
        // Kind 2 shares this star with every kind not listed above; only the colour differs.
        default: {
            std::array<Vec2, 10> star;
            for (int i = 0; i < 10; ++i) {
                // Odd points use the shorter radius, which makes five tips. Subtracting a quarter
                // turn puts the first at the top, because y runs downwards.
                float a = static_cast<float>(i) * kPi / 5 - kPi / 2, rr = (i % 2) ? r * 0.45f : r;
                star[static_cast<size_t>(i)] = {m.x + std::cos(a) * rr, m.y + std::sin(a) * rr};
            }
            c.polygon(star, kind == 2 ? hex(0x7ad050) : hex(0xffd040));
            break;
        }
    }
}

// A four-pointed glint with a soft glow, drawn around a coin pickup.
void sparkle(Canvas& c) {
    Vec2 m{c.width() / 2, c.height() / 2};
    float r = c.width() * 0.48f;
    c.circle(m, r * 0.45f, {1, 0.95f, 0.6f, 0.35f});
    std::array<Vec2, 8> star;
    for (int i = 0; i < 8; ++i) {
        // The same alternation with eight points; the short radius of 0.2 r leaves four thin tips
        // pointing up, right, down and left.
        float a = static_cast<float>(i) * kPi / 4 - kPi / 2, rr = (i % 2) ? r * 0.2f : r;
        star[static_cast<size_t>(i)] = {m.x + std::cos(a) * rr, m.y + std::sin(a) * rr};
    }
    c.polygon(star, hex(0xfff6c8));
    c.circle(m, r * 0.16f, Color::white());
}

}  // namespace

// Pairs each picture's name and pixel size with its painter; the painting happens when the stored
// function is called. Several painters use fixed pixel offsets, so changing a size here means
// checking the painter as well.
std::vector<Picture> hudPictures() {
    std::vector<Picture> p;
    p.push_back({"game/start_1", 1040, 1720, [](Canvas& c) {
                     tutorialPage(c, "SWIPE UP", "Jump over low walls, barriers and gaps in the track.", "Keyboard: UP or SPACE", 1);
                 }});
    p.push_back({"game/start_2", 1040, 1720, [](Canvas& c) {
                     tutorialPage(c, "SWIPE DOWN", "Slide under beams. Mind your head!", "Keyboard: DOWN", 2);
                 }});
    p.push_back({"game/start_3", 1040, 1720, [](Canvas& c) {
                     tutorialPage(c, "SWIPE LEFT / RIGHT", "Turn at every corner before you reach it. Swipe or tilt to steer past broken edges.",
                                  "Keyboard: LEFT / RIGHT", 3);
                 }});
    p.push_back({"game/start_4", 1024, 1024, titlePage});
    p.push_back({"game/count_3", 256, 256, [](Canvas& c) { countdown(c, "3", hex(0xe8443c)); }});
    p.push_back({"game/count_2", 256, 256, [](Canvas& c) { countdown(c, "2", hex(0xf08a28)); }});
    p.push_back({"game/count_1", 256, 256, [](Canvas& c) { countdown(c, "1", hex(0xf0c028)); }});
    p.push_back({"game/count_go", 256, 256, [](Canvas& c) { countdown(c, "GO!", hex(0x40b850)); }});
    struct Death {
        const char* headline;
        const char* hint;
    };
    // Order matters: entry i becomes "game/die_" plus i + 1 and is drawn as kind i + 1, so the
    // first entry gets the land mine, case 1. Keep it in step with the switch in deathPicture().
    const Death deaths[6] = {
        {"BOOM!", "You stepped on a land mine. Watch for the warning signs."},
        {"YOU FELL OFF!", "Turn in time and keep to the side that is still there."},
        {"CRASH!", "Swipe left or right before you reach the corner."},
        {"MIND YOUR HEAD!", "Swipe down to slide under the beam."},
        {"TRIPPED!", "Swipe up to jump over the low wall."},
        {"INTO THE GAP!", "Swipe up to jump across broken tiles."},
    };
    for (int i = 0; i < 6; ++i)
        p.push_back({"game/die_" + std::to_string(i + 1), 512, 256, [i, d = deaths[i]](Canvas& c) {
                         // i and the table entry are captured by value, because the lambda
                         // outlives both the loop and the local table. The copied pointers stay
                         // valid since they point to string literals.
                         deathPicture(c, i + 1, d.headline, d.hint);
                     }});
    p.push_back({"game/progress_score", 700, 100, [](Canvas& c) {
                     // The ring covers radii 35 to 41 around a coin of radius 34, leaving a thin
                     // gap between them.
                     c.ring({60, 50}, 38, 6, hex(0xffffff));
                     coin(c, {60, 50}, 34);
                     c.roundRect({116, 26, 578, 52}, 26, hex(0xffffff, 0.9f));
                     // The trough sits 8 pixels inside the pale bar on each side, from x 124 to
                     // 686 and y 34 to 70.
                     c.roundRect({124, 34, 562, 36}, 18, hex(0x26306a, 0.6f));
                 }});
    p.push_back({"game/emptyTex", 64, 16, [](Canvas& c) { c.clear(hex(0x202848, 0.75f)); }});
    p.push_back({"game/fullTex", 64, 16, [](Canvas& c) {
                     c.verticalGradient(c.bounds(), hex(0xffe070), hex(0xe09a18));
                 }});
    // The panel is smaller than the canvas to make room for its shadow, which ends at 504 across
    // and 378 down.
    p.push_back({"game/panel_background", 512, 384, [](Canvas& c) { panel(c, {8, 8, 490, 360}, 36, hex(0x1c2450, 0.92f)); }});
    p.push_back({"game/icon_coins", 64, 64, [](Canvas& c) { icon(c, 0); }});
    p.push_back({"game/icon_distance", 64, 64, [](Canvas& c) { icon(c, 1); }});
    p.push_back({"game/icon_enemies", 64, 64, [](Canvas& c) { icon(c, 2); }});
    // Kind 3 has no case in icon() and gets the default's yellow star.
    p.push_back({"game/icon_points", 64, 64, [](Canvas& c) { icon(c, 3); }});
    p.push_back({"game/sparkle", 64, 64, sparkle});
    return p;
}

}  // namespace vx::pictures
