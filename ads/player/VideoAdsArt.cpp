#include "ads/player/VideoAdsArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vx::videoads {
namespace {

// Paints every pixel from its position relative to the centre, in radii (y upwards); the
// painter returns the colour and its coverage in [0, 1].
TexturePtr paint(int size, const std::function<Color(float x, float y, float pixel)>& painter, const char* name) {
    auto texture = std::make_shared<Texture>(size, size);
    const float radius = static_cast<float>(size) * 0.5f;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const float x = (static_cast<float>(px) + 0.5f - radius) / radius;
            const float y = (static_cast<float>(py) + 0.5f - radius) / radius;
            texture->setPixel(px, py, painter(x, y, 1 / radius));
        }
    texture->wrapMode = WrapMode::Clamp;
    texture->name = name;
    texture->apply();
    return texture;
}

// The distance from the origin; std::hypot's care for overflow costs more than a whole pixel's
// painting and is not needed for coordinates of a few radii.
float length(float x, float y) { return std::sqrt(x * x + y * y); }

// Coverage of a band [inner, outer] at distance d, smoothed over one pixel.
float band(float d, float inner, float outer, float pixel) {
    return std::clamp((d - inner) / pixel + 0.5f, 0.0f, 1.0f) * std::clamp((outer - d) / pixel + 0.5f, 0.0f, 1.0f);
}

float segmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return length(x - (ax + t * dx), y - (ay + t * dy));
}

Color over(Color top, float coverage, Color under) {
    const float a = top.a * coverage;
    const float outA = a + under.a * (1 - a);
    if (outA <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * a + u * under.a * (1 - a)) / outA; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), outA};
}

}  // namespace

TexturePtr solid(Color color) {
    auto texture = std::make_shared<Texture>(1, 1);
    texture->setPixel(0, 0, color);
    texture->apply();
    return texture;
}

TexturePtr closeIcon(int size) {
    return paint(size, [](float x, float y, float pixel) {
        const float d = length(x, y);
        Color c = over({0.08f, 0.09f, 0.12f, 0.92f}, band(d, -1, 0.98f, pixel), {0, 0, 0, 0});
        c = over(Color::white(), band(d, 0.86f, 0.98f, pixel), c);
        const float cross = std::min(segmentDistance(x, y, -0.4f, -0.4f, 0.4f, 0.4f),
                                     segmentDistance(x, y, -0.4f, 0.4f, 0.4f, -0.4f));
        return over(Color::white(), band(cross, -1, 0.1f, pixel), c);
    }, "close icon");
}

TexturePtr ring(int size, float bandWidth) {
    return paint(size, [bandWidth](float x, float y, float pixel) {
        return over(Color::white(), band(length(x, y), 1 - bandWidth, 0.98f, pixel), {1, 1, 1, 0});
    }, "ring");
}

TexturePtr noSignal(int size) {
    return paint(size, [](float x, float y, float pixel) {
        // The arcs open upwards from a point near the bottom.
        const float ox = 0, oy = -0.62f;
        const float d = length(x - ox, y - oy);
        // Between 45 and 135 degrees from the point: above it, and higher than it is wide.
        const bool inFan = y - oy > std::abs(x - ox);
        Color c{1, 1, 1, 0};
        if (inFan)
            for (float r : {0.5f, 0.95f, 1.4f}) c = over(Color::white(), band(d, r - 0.13f, r, pixel), c);
        c = over(Color::white(), band(d, -1, 0.14f, pixel), c);
        const float slash = segmentDistance(x, y, -0.75f, 0.75f, 0.75f, -0.75f);
        c = over({0.1f, 0.1f, 0.14f, 1}, band(slash, -1, 0.17f, pixel), c);
        return over({0.95f, 0.3f, 0.25f, 1}, band(slash, -1, 0.1f, pixel), c);
    }, "no signal");
}

}  // namespace vx::videoads
