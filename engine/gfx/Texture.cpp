/*
 * Holds a picture in one of three states: decoded pixels, encoded bytes awaiting a first look, or
 * a decode running on another thread. Whatever reads or writes pixels calls decodePending() first,
 * which settles the other two states into pixels_. Replacing or resizing the picture discards
 * pending work and bumps the version, whereas writing single pixels leaves the version alone until
 * the caller uses apply().
 */
#include "engine/gfx/Texture.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace vx {

namespace {

// The nice value of a thread decoding ahead of need (0 is the default, 19 the lowest).
constexpr int kDecodeAheadNice = 5;

// Rounds to nearest, so 0.5 becomes 127.5 and then 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

// Asks for four channels whatever the file holds, so the result is w * h * 4 bytes. The outputs
// are meaningful only when it returns true.
bool decodeImage(std::span<const uint8_t> encoded, int& w, int& h, std::vector<uint8_t>& pixels) {
    if (encoded.empty() || encoded.size() > static_cast<size_t>(INT32_MAX)) return false;
    int channels = 0;
    // This flag belongs to the calling thread, so it is set on each decode: decodeAhead() runs on
    // a thread that has not set it. It puts the bottom row first.
    stbi_set_flip_vertically_on_load_thread(1);
    uint8_t* data = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels, 4);
    if (!data) return false;
    pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : format_(format), mipmaps_(mipmaps) {
    resize(width, height);
}

// Old pixels are not carried over: the result is opaque white. Negative sides count as zero.
void Texture::resize(int width, int height) {
    encoded_.clear();
    // Letting go of a future from std::async waits for its thread, so this blocks while a decode
    // is still running.
    ahead_ = {};
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
    ++version_;
}

Color Texture::getPixel(int x, int y) const {
    // Without this, the clamps below would get an upper limit of -1, under their lower limit of 0.
    if (width_ == 0 || height_ == 0) return Color::clear();
    decodePending();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, Color c) {
    // Writes outside the picture are dropped, whereas getPixel() clamps to the nearest edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    decodePending();
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = toByte(c.r); p[1] = toByte(c.g); p[2] = toByte(c.b); p[3] = toByte(c.a);
}

void Texture::setPixels(std::span<const Color> colors) {
    size_t n = std::min(colors.size(), static_cast<size_t>(width_) * height_);
    // Fills rows from the bottom: at width 4, index 6 lands on (2, 1). An empty texture gives n =
    // 0, so the division by width is not reached.
    for (size_t i = 0; i < n; ++i) setPixel(static_cast<int>(i % width_), static_cast<int>(i / width_), colors[i]);
}

void Texture::fill(Color c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) setPixel(x, y, c);
}

Color Texture::getPixelBilinear(float u, float v) const {
    if (width_ == 0 || height_ == 0) return Color::clear();
    auto coord = [this](float t, int size) {
        if (wrapMode == WrapMode::Repeat) t -= std::floor(t);
        else t = clamp01(t);
        // Pixel centres sit at half steps. At size 4, t = 0.5 gives 1.5, an even mix of pixels 1
        // and 2; t = 0 gives -0.5, which reaches pixel -1.
        return t * size - 0.5f;
    };
    float fx = coord(u, width_), fy = coord(v, height_);
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto at = [this](int x, int y) {
        if (wrapMode == WrapMode::Repeat) {
            // The remainder keeps the sign of x, hence the added width: at width 4, -1 becomes 3.
            // In clamp mode getPixel() brings -1 to 0 instead.
            x = ((x % width_) + width_) % width_;
            y = ((y % height_) + height_) % height_;
        }
        return getPixel(x, y);
    };
    Color bottom = lerp(at(x0, y0), at(x0 + 1, y0), tx);
    Color top = lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return lerp(bottom, top, ty);
}

std::optional<ImageSize> Texture::declaredImageSize(std::span<const uint8_t> encoded) {
    if (encoded.empty() || encoded.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    ImageSize size;
    int channels = 0;
    if (!stbi_info_from_memory(encoded.data(), static_cast<int>(encoded.size()), &size.width, &size.height, &channels))
        return std::nullopt;
    return size;
}

bool Texture::isWithinImageLimits(ImageSize size) {
    // Both tests matter: 8192 x 2048 just fits the pixel limit, while 8192 x 8192 passes on its
    // sides and fails on its area.
    return size.width > 0 && size.height > 0 && size.width <= kMaxImageSide && size.height <= kMaxImageSide &&
           int64_t{size.width} * size.height <= kMaxImagePixels;
}

bool Texture::loadImage(std::span<const uint8_t> encoded) {
    const std::optional<ImageSize> declared = declaredImageSize(encoded);
    if (!declared || !isWithinImageLimits(*declared)) return false;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    // Decoded into locals first, so a failure leaves the current picture, even one still waiting
    // to be decoded, as it was.
    if (!decodeImage(encoded, w, h, pixels)) return false;
    encoded_.clear();
    ahead_ = {};
    width_ = w;
    height_ = h;
    pixels_ = std::move(pixels);
    ++version_;
    return true;
}

bool Texture::loadImageLater(std::vector<uint8_t> encoded) {
    const std::optional<ImageSize> declared = declaredImageSize(encoded);
    if (!declared || !isWithinImageLimits(*declared)) return false;
    width_ = declared->width;
    height_ = declared->height;
    pixels_.clear();
    encoded_ = std::move(encoded);
    ahead_ = {};
    // Bumped now because the later decode does not bump it.
    ++version_;
    return true;
}

Texture::Decoded Texture::decode(const std::vector<uint8_t>& encoded) {
    Decoded d;
    d.ok = decodeImage(encoded, d.width, d.height, d.pixels);
    return d;
}

void Texture::decodeAhead() {
    if (encoded_.empty() || ahead_.valid()) return;
    ahead_ = std::async(std::launch::async, [encoded = std::move(encoded_)] {
        // Behind the threads that draw frames when cores are short: this one's result is
        // wanted later.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kDecodeAheadNice);
        return decode(encoded);
    });
    // A moved-from vector has no promised contents. From here ahead_ alone marks the picture as
    // pending.
    encoded_.clear();
}

void Texture::decodeNow() const {
    Decoded d;
    if (ahead_.valid()) {
        // Waits for the thread if needed and leaves ahead_ invalid, so the next look does not come
        // back here.
        d = ahead_.get();
    } else {
        d = decode(encoded_);
        encoded_.clear();
    }
    // The size read from the header has already been handed out, so a decode that disagrees is
    // replaced by transparent pixels of that size, which keeps pixel indexing in range.
    if (d.ok && d.width == width_ && d.height == height_) pixels_ = std::move(d.pixels);
    else pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

bool Texture::encodePng(std::vector<uint8_t>& out) const {
    if (width_ == 0 || height_ == 0) return false;
    decodePending();
    out.clear();
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* b = static_cast<uint8_t*>(data);
        v->insert(v->end(), b, b + size);
    };
    // Rows are stored bottom first, while PNG files start at the top.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png_to_func(sink, &out, width_, height_, 4, pixels_.data(), width_ * 4) != 0;
}

}  // namespace vx
