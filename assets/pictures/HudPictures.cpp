// The game's own pictures: title and tutorial pages, countdown, death pictures, coin bar and
// the icons of the HUD.
#include <array>
#include <cmath>
#include <string>

#include "assets/pictures/Drawings.h"
#include "assets/pictures/PictureSet.h"

namespace vx::pictures {

namespace {

const Color kNight = hex(0x1c2450);
const Color kPanel = hex(0x26306a);
const Color kAccent = hex(0xff9a28);

// A strip of track seen from behind the runner, narrowing toward the horizon.
void trackStrip(Canvas& c, Rect r) {
    float cx = r.x + r.width / 2;
    std::array<Vec2, 4> road = {Vec2{cx - r.width * 0.06f, r.y}, Vec2{cx + r.width * 0.06f, r.y},
                                Vec2{cx + r.width * 0.36f, r.yMax()}, Vec2{cx - r.width * 0.36f, r.yMax()}};
    c.polygon(road, hex(0xccba9c));
    for (int i = 1; i < 6; ++i) {
        float t = std::pow(static_cast<float>(i) / 6, 1.6f);
        float y = lerp(r.y, r.yMax(), t), half = lerp(r.width * 0.06f, r.width * 0.36f, t);
        c.line({cx - half, y}, {cx + half, y}, 2 + 3 * t, hex(0x9c886e));
    }
}

void tutorialPage(Canvas& c, const char* title, const char* body, const char* keys, int step) {
    Rect all = c.bounds();
    c.roundRect(all, 36, kNight);
    c.roundRect({12, 12, all.width - 24, all.height - 24}, 28, kPanel);
    // Left: the gesture on a phone.
    Rect phone{70, 70, 250, all.height - 140};
    c.roundRect(phone, 30, hex(0x101428));
    c.roundRect({phone.x + 14, phone.y + 40, phone.width - 28, phone.height - 80}, 12, hex(0x5aa0e6));
    trackStrip(c, {phone.x + 14, phone.y + 160, phone.width - 28, phone.height - 200});
    Vec2 mid{phone.x + phone.width / 2, phone.y + phone.height / 2 + 20};
    Color gesture = kAccent;
    if (step == 1) arrow(c, {mid.x, mid.y + 90}, {mid.x, mid.y - 110}, 22, gesture);
    if (step == 2) arrow(c, {mid.x, mid.y - 110}, {mid.x, mid.y + 90}, 22, gesture);
    if (step == 3) {
        arrow(c, {mid.x + 15, mid.y - 40}, {mid.x - 95, mid.y - 40}, 18, gesture);
        arrow(c, {mid.x - 15, mid.y + 50}, {mid.x + 95, mid.y + 50}, 18, gesture);
    }
    c.circle({mid.x, step == 2 ? mid.y - 130 : mid.y + 110}, 24, {1, 1, 1, 0.85f});
    // Right: what the gesture does.
    float tx = phone.xMax() + 50, tw = all.width - tx - 50;
    std::string counter = std::to_string(step) + " / 3";
    caption(c, counter, 34, {tx, 50, tw, 50}, TextAnchor::MiddleRight, kAccent);
    caption(c, title, 74, {tx, 110, tw, 110}, TextAnchor::MiddleLeft);
    c.text(body, 40, hex(0xdde4ff), {tx, 240, tw, 150}, TextAnchor::UpperLeft, Color::clear(), 0, true);
    c.roundRect({tx, all.height - 130, tw, 70}, 20, hex(0x3a4690));
    c.text(keys, 32, hex(0xffe08a), {tx + 20, all.height - 130, tw - 40, 70}, TextAnchor::MiddleLeft);
    runnerFigure(c, {phone.x + phone.width * 0.72f, phone.yMax() - 50}, 90, hex(0xf68024), step == 2 ? -50.0f : 10.0f);
}

void titlePage(Canvas& c) {
    Rect all = c.bounds();
    c.verticalGradient(all, hex(0x3c7ad8), hex(0xffc890));
    c.circle({all.width * 0.8f, all.height * 0.3f}, 90, hex(0xfff2c0));
    for (int i = 0; i < 5; ++i) {
        float x = 120.0f + 260.0f * static_cast<float>(i), y = 180.0f + 40.0f * static_cast<float>(i % 2);
        c.circle({x, y}, 50, {1, 1, 1, 0.8f});
        c.circle({x + 50, y + 10}, 40, {1, 1, 1, 0.8f});
    }
    trackStrip(c, {0, all.height * 0.45f, all.width, all.height * 0.55f});
    for (int i = 0; i < 3; ++i) coin(c, {all.width / 2, all.height * 0.5f + 40.0f * static_cast<float>(i)}, 10.0f + 4.0f * static_cast<float>(i));
    runnerFigure(c, {all.width * 0.5f, all.height * 0.76f}, 170, hex(0xf68024), 12);
    caption(c, "VANTORIX", 150, {0, 40, all.width, 190});
    caption(c, "RUN  ·  JUMP  ·  SLIDE  ·  TURN", 40, {0, 220, all.width, 60}, TextAnchor::MiddleCenter, hex(0xffe08a));
    c.roundRect({all.width / 2 - 230, all.height - 150, 460, 90}, 45, {0.1f, 0.1f, 0.2f, 0.75f});
    caption(c, "TAP TO START", 56, {all.width / 2 - 230, all.height - 150, 460, 90});
}

void countdown(Canvas& c, const char* label, Color color) {
    Vec2 mid{c.width() / 2, c.height() / 2};
    c.circle({mid.x + 4, mid.y + 8}, 118, {0, 0, 0, 0.3f});
    c.circle(mid, 118, hex(0xffffff));
    c.circle(mid, 104, color);
    caption(c, label, label[1] ? 96 : 150, c.bounds());
}

// The death pictures: the cause as a small drawing beside its words.
void deathPicture(Canvas& c, int kind, const char* headline, const char* hint) {
    Rect all = c.bounds();
    panel(c, {8, 8, all.width - 16, all.height - 24}, 30, hex(0x8a2030));
    Vec2 icon{128, all.height / 2};
    c.circle(icon, 92, hex(0x5a1020));
    switch (kind) {
        case 1: {  // land mine
            c.circle({icon.x, icon.y + 10}, 52, hex(0x303038));
            c.line({icon.x + 30, icon.y - 30}, {icon.x + 55, icon.y - 60}, 8, hex(0xb08050));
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
            runnerFigure(c, {icon.x + 40, icon.y - 10}, 60, Color::white(), 60);
            break;
        }
        case 3: {  // ran into the corner
            c.rect({icon.x + 20, icon.y - 70, 30, 140}, hex(0xccba9c));
            runnerFigure(c, {icon.x - 10, icon.y + 60}, 110, Color::white(), 20);
            for (int i = 0; i < 6; ++i) {
                float a = static_cast<float>(i) * kPi / 3;
                c.line({icon.x + 15, icon.y - 20}, {icon.x + 15 + std::cos(a) * 30, icon.y - 20 + std::sin(a) * 30}, 5,
                       hex(0xffd040));
            }
            break;
        }
        case 4: {  // hit the beam with the head
            c.rect({icon.x - 75, icon.y - 62, 150, 26}, hex(0x6c5a48));
            runnerFigure(c, {icon.x, icon.y + 75}, 120, Color::white(), 0);
            c.circle({icon.x + 12, icon.y - 32}, 10, hex(0xffd040));
            break;
        }
        case 5: {  // tripped over the low wall
            c.rect({icon.x - 10, icon.y + 25, 40, 40}, hex(0xccba9c));
            runnerFigure(c, {icon.x - 20, icon.y + 60}, 100, Color::white(), 70);
            break;
        }
        default: {  // fell into a gap
            c.rect({icon.x - 80, icon.y - 5, 55, 20}, hex(0xccba9c));
            c.rect({icon.x + 25, icon.y - 5, 55, 20}, hex(0xccba9c));
            arrow(c, {icon.x, icon.y - 50}, {icon.x, icon.y + 70}, 14, hex(0xffd040));
            break;
        }
    }
    caption(c, headline, 58, {240, 40, all.width - 260, 110}, TextAnchor::MiddleLeft);
    c.text(hint, 30, hex(0xffd8d8), {240, 150, all.width - 260, 80}, TextAnchor::UpperLeft, Color::clear(), 0, true);
}

void icon(Canvas& c, int kind) {
    Vec2 m{c.width() / 2, c.height() / 2};
    float r = c.width() * 0.42f;
    switch (kind) {
        case 0: coin(c, m, r); break;
        case 1:  // distance: a flag
            c.line({m.x - r * 0.5f, m.y + r}, {m.x - r * 0.5f, m.y - r}, r * 0.18f, hex(0xeeeeee));
            c.polygon(std::array<Vec2, 3>{Vec2{m.x - r * 0.45f, m.y - r}, Vec2{m.x + r * 0.8f, m.y - r * 0.55f},
                                          Vec2{m.x - r * 0.45f, m.y - r * 0.1f}},
                      hex(0xff5a3c));
            break;
        case 2:  // enemies: a fist-sized star
        default: {
            std::array<Vec2, 10> star;
            for (int i = 0; i < 10; ++i) {
                float a = static_cast<float>(i) * kPi / 5 - kPi / 2, rr = (i % 2) ? r * 0.45f : r;
                star[static_cast<size_t>(i)] = {m.x + std::cos(a) * rr, m.y + std::sin(a) * rr};
            }
            c.polygon(star, kind == 2 ? hex(0x7ad050) : hex(0xffd040));
            break;
        }
    }
}

}  // namespace

std::vector<Picture> hudPictures() {
    std::vector<Picture> p;
    p.push_back({"game/start_1", 1024, 528, [](Canvas& c) {
                     tutorialPage(c, "SWIPE UP", "Jump over low walls, barriers and gaps in the track.", "Keyboard: UP or SPACE", 1);
                 }});
    p.push_back({"game/start_2", 1024, 528, [](Canvas& c) {
                     tutorialPage(c, "SWIPE DOWN", "Slide under beams. Mind your head!", "Keyboard: DOWN", 2);
                 }});
    p.push_back({"game/start_3", 1024, 528, [](Canvas& c) {
                     tutorialPage(c, "SWIPE LEFT / RIGHT", "Turn at every corner before you reach it. Swipe or tilt to steer past broken edges.",
                                  "Keyboard: LEFT / RIGHT", 3);
                 }});
    p.push_back({"game/start_4", 1280, 720, titlePage});
    p.push_back({"game/count_3", 256, 256, [](Canvas& c) { countdown(c, "3", hex(0xe8443c)); }});
    p.push_back({"game/count_2", 256, 256, [](Canvas& c) { countdown(c, "2", hex(0xf08a28)); }});
    p.push_back({"game/count_1", 256, 256, [](Canvas& c) { countdown(c, "1", hex(0xf0c028)); }});
    p.push_back({"game/count_go", 256, 256, [](Canvas& c) { countdown(c, "GO!", hex(0x40b850)); }});
    struct Death {
        const char* headline;
        const char* hint;
    };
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
                         deathPicture(c, i + 1, d.headline, d.hint);
                     }});
    p.push_back({"game/progress_score", 700, 100, [](Canvas& c) {
                     c.ring({60, 50}, 38, 6, hex(0xffffff));
                     coin(c, {60, 50}, 34);
                     c.roundRect({116, 26, 578, 52}, 26, hex(0xffffff, 0.9f));
                     c.roundRect({124, 34, 562, 36}, 18, hex(0x26306a, 0.6f));
                 }});
    p.push_back({"game/emptyTex", 64, 16, [](Canvas& c) { c.clear(hex(0x202848, 0.75f)); }});
    p.push_back({"game/fullTex", 64, 16, [](Canvas& c) {
                     c.verticalGradient(c.bounds(), hex(0xffe070), hex(0xe09a18));
                 }});
    p.push_back({"game/panel_background", 512, 384, [](Canvas& c) { panel(c, {8, 8, 490, 360}, 36, hex(0x1c2450, 0.92f)); }});
    p.push_back({"game/icon_coins", 64, 64, [](Canvas& c) { icon(c, 0); }});
    p.push_back({"game/icon_distance", 64, 64, [](Canvas& c) { icon(c, 1); }});
    p.push_back({"game/icon_enemies", 64, 64, [](Canvas& c) { icon(c, 2); }});
    p.push_back({"game/icon_points", 64, 64, [](Canvas& c) { icon(c, 3); }});
    return p;
}

}  // namespace vx::pictures
