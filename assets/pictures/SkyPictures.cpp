// The pictures of the day cycle and the water. Sky pictures run from below the horizon (v = 0)
// through the horizon (v = 0.5) to the zenith (v = 1); gradients run over the time of day
// (u = 0 midnight, 0.25 morning, 0.5 afternoon, 0.75 evening).
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/pictures/Drawings.h"
#include "assets/pictures/PictureSet.h"

namespace vx::pictures {

namespace {

// One stop of a colour gradient: the colour that holds exactly at position at.
struct Key {
    float at;
    Color color;
};

// Blends linearly between the two stops around t and holds the end colours outside them. keys must
// not be empty and must be sorted by at, since the first stop at or beyond t ends the search.
Color keyed(const std::vector<Key>& keys, float t) {
    if (t <= keys.front().at) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].at) {
            // Here t lies above the previous stop, or the search would have ended earlier, so the
            // divisor is greater than zero even if two stops share a position.
            float f = (t - keys[i - 1].at) / (keys[i].at - keys[i - 1].at);
            return lerp(keys[i - 1].color, keys[i].color, f);
        }
    return keys.back().color;
}

// Texture pixel rows run bottom-up, so row y is at v = (y + 0.5) / height.
void paintByV(Canvas& c, const std::vector<Key>& keys) {
    Texture& t = c.texture();
    for (int y = 0; y < t.height(); ++y) {
        Color col = keyed(keys, (static_cast<float>(y) + 0.5f) / static_cast<float>(t.height()));
        for (int x = 0; x < t.width(); ++x) t.setPixel(x, y, col);
    }
}

// Each column gets a single colour, so the rows of a gradient picture are identical.
void paintByU(Canvas& c, const std::vector<Key>& keys) {
    Texture& t = c.texture();
    for (int x = 0; x < t.width(); ++x) {
        // Dividing by width - 1 makes the first column exactly 0 and the last exactly 1, so both
        // end stops appear unblended. The width has to be at least 2.
        Color col = keyed(keys, static_cast<float>(x) / static_cast<float>(t.width() - 1));
        for (int y = 0; y < t.height(); ++y) t.setPixel(x, y, col);
    }
}

// The ground colour stays flat up to 0.46, then turns into the horizon colour within 0.04, so the
// change at the horizon is short while the blend up to the zenith is long.
std::vector<Key> sky(unsigned ground, unsigned horizon, unsigned mid, unsigned zenith) {
    return {{0, hex(ground)}, {0.46f, hex(ground)}, {0.5f, hex(horizon)}, {0.62f, hex(mid)}, {1, hex(zenith)}};
}

// A tiny fixed generator so the clouds come out the same on every build.
struct Lcg {
    uint32_t state;
    // The state wraps modulo 2^32. The upper 24 bits fit a float exactly, and dividing them by
    // 2^24 gives a value from 0 up to but not including 1.
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// Soft cloud puffs that wrap around horizontally, so the layer has no seam.
void clouds(Canvas& c, uint32_t seed, int puffs) {
    Texture& t = c.texture();
    // Puffs are summed here first and turned into pixels afterwards, so overlapping ones merge
    // into a denser cloud whatever their order.
    std::vector<float> density(static_cast<size_t>(t.width() * t.height()), 0);
    Lcg rng{seed};
    for (int i = 0; i < puffs; ++i) {
        // Each puff takes three numbers in a fixed order: x, y and radius. Adding or moving a call
        // to next() would change the clouds that come from the same seed.
        float cx = rng.next() * static_cast<float>(t.width());
        float cy = (0.15f + rng.next() * 0.5f) * static_cast<float>(t.height());
        float r = (0.05f + rng.next() * 0.08f) * static_cast<float>(t.width());
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                float dx = std::fabs(static_cast<float>(x) - cx);
                // Takes the shorter way around the picture. At width 256, a puff at cx = 250 is
                // 245 from x = 5 directly but 11 across the edge, so it continues on the other
                // side.
                dx = std::min(dx, static_cast<float>(t.width()) - dx);
                // Stretching the vertical distance flattens the puffs: they reach r sideways but
                // just r / 1.8 up and down.
                float dy = (static_cast<float>(y) - cy) * 1.8f;
                float d = std::sqrt(dx * dx + dy * dy) / r;
                if (d < 1) density[static_cast<size_t>(y * t.width() + x)] += (1 - d * d);
            }
    }
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            // Overlaps can sum to more than 1, hence the clamp. Density drives both brightness and
            // opacity: 0 gives a light grey with alpha 0, and 1 gives white with alpha 0.9.
            float d = clamp01(density[static_cast<size_t>(y * t.width() + x)]);
            float shadeV = 0.82f + 0.18f * d;
            t.setPixel(x, y, {shadeV, shadeV, std::min(1.0f, shadeV + 0.04f), d * 0.9f});
        }
}

void glowDisc(Canvas& c, Color core, Color glow) {
    Vec2 m{c.width() / 2, c.height() / 2};
    float r = c.width() / 2;
    // Faint discs of shrinking radius pile up towards the middle: a point at 0.9 * r lies in one
    // of them, a point at 0.45 * r in five. The core goes on top last.
    for (int i = 8; i >= 1; --i) c.circle(m, r * static_cast<float>(i) / 8, {glow.r, glow.g, glow.b, glow.a * 0.12f});
    c.circle(m, r * 0.42f, core);
}

void water(Canvas& c) {
    Texture& t = c.texture();
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            // u and v run through one full turn across the picture, and the waves use whole
            // multiples of them, so the pattern repeats without a seam in both directions.
            float u = static_cast<float>(x) / w * 2 * kPi, v = static_cast<float>(y) / h * 2 * kPi;
            float wave = std::sin(u * 2 + std::sin(v) * 1.5f) * 0.5f + std::sin(v * 3 + std::cos(u) * 2) * 0.5f;
            // wave lies between -1 and 1. Foam starts above 0.55 and is full from about 0.88: a
            // wave of 0.7 gives a crest of 0.45.
            float crest = clamp01((wave - 0.55f) * 3);
            Color base = lerp(hex(0x1c5a96), hex(0x2c82c0), 0.5f + 0.5f * wave);
            t.setPixel(x, y, lerp(base, hex(0xd8f0ff), crest * 0.8f));
        }
}

}  // namespace

std::vector<Picture> skyPictures() {
    std::vector<Picture> p;
    p.push_back({"game/sky_morning", 8, 256, [](Canvas& c) { paintByV(c, sky(0x8a7a88, 0xffd2a8, 0xf2b8a0, 0x78a8e0)); }});
    p.push_back({"game/sky_afternoon", 8, 256, [](Canvas& c) { paintByV(c, sky(0x86a4c4, 0xcfe6fa, 0x8cc0f0, 0x3c82d8)); }});
    p.push_back({"game/sky_evening", 8, 256, [](Canvas& c) { paintByV(c, sky(0x5a3a5a, 0xff9c50, 0xd86a6a, 0x503c8c)); }});
    p.push_back({"game/sky_night", 8, 256, [](Canvas& c) { paintByV(c, sky(0x080c1c, 0x1e2a58, 0x121c40, 0x04060f)); }});
    p.push_back({"game/ambient_gradient", 256, 4, [](Canvas& c) {
                     // The first and last stops have the same colour, so the light does not jump
                     // when the day wraps around at midnight.
                     paintByU(c, {{0, hex(0x202640)}, {0.2f, hex(0x303050)}, {0.3f, hex(0x6a6068)}, {0.5f, hex(0x74767e)},
                                  {0.72f, hex(0x6c5a60)}, {0.82f, hex(0x303050)}, {1, hex(0x202640)}});
                 }});
    p.push_back({"game/fog_gradient", 256, 4, [](Canvas& c) {
                     paintByU(c, {{0, hex(0x0c1226)}, {0.2f, hex(0x303050)}, {0.28f, hex(0xf2ccae)}, {0.5f, hex(0xb8d6f4)},
                                  {0.73f, hex(0xf09452)}, {0.82f, hex(0x302a4a)}, {1, hex(0x0c1226)}});
                 }});
    // The clouds vanish around midnight (alpha exactly 0), when the sky may change their picture.
    p.push_back({"game/clouds_tint_gradient", 256, 4, [](Canvas& c) {
                     // The pairs of zero-alpha stops, 0 to 0.14 and 0.86 to 1, hold the clouds
                     // invisible on both sides of midnight. Raising the alpha of either inner stop
                     // would shorten that span.
                     paintByU(c, {{0, hex(0xffffff, 0)}, {0.14f, hex(0xffffff, 0)}, {0.25f, hex(0xffd8c8, 0.9f)},
                                  {0.5f, hex(0xffffff, 0.95f)}, {0.75f, hex(0xffb090, 0.9f)}, {0.86f, hex(0x8080a0, 0)},
                                  {1, hex(0xffffff, 0)}});
                 }});
    p.push_back({"game/sun_gradient", 256, 4, [](Canvas& c) {
                     paintByU(c, {{0, hex(0x404868)}, {0.22f, hex(0x605868)}, {0.28f, hex(0xffb070)}, {0.5f, hex(0xfff6e4)},
                                  {0.72f, hex(0xff9050)}, {0.8f, hex(0x605868)}, {1, hex(0x404868)}});
                 }});
    // The arguments are the seed and the number of puffs, so the second layer is sparser than the
    // first.
    p.push_back({"game/clouds_1", 256, 128, [](Canvas& c) { clouds(c, 7, 26); }});
    p.push_back({"game/clouds_2", 256, 128, [](Canvas& c) { clouds(c, 99, 14); }});
    p.push_back({"game/sun", 64, 64, [](Canvas& c) { glowDisc(c, hex(0xfff8d8), hex(0xffe080)); }});
    p.push_back({"game/moon", 64, 64, [](Canvas& c) {
                     glowDisc(c, hex(0xe8ecf8), hex(0x9ab0e0, 0.6f));
                     // The spots use fixed pixels that fit a 64 pixel picture, where the core has
                     // a radius of about 13 around (32, 32). They have to follow glowDisc, which
                     // would cover them.
                     c.circle({28, 28}, 4, hex(0xc0c8dc));
                     c.circle({37, 36}, 3, hex(0xc0c8dc));
                 }});
    p.push_back({"game/water", 128, 128, water});
    return p;
}

}  // namespace vx::pictures
