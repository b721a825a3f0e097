#pragma once
// A CPU-side RGBA8 picture that renderers upload on demand. Pixel rows run bottom-up
// (row 0 is the bottom), so (u, v) = (0, 0) is the bottom-left corner.
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace vx {

enum class TextureFormat { RGBA32, RGB24, Alpha8 };
enum class WrapMode { Repeat, Clamp };

struct ImageSize {
    int width = 0;
    int height = 0;
};

class Texture {
public:
    Texture() = default;
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipmaps() const { return mipmaps_; }
    WrapMode wrapMode = WrapMode::Repeat;
    std::string name;

    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    void setPixels(std::span<const Color> colors);
    void fill(Color c);
    // Bilinear sample at (u, v) in [0, 1], wrapping or clamping as wrapMode says.
    Color getPixelBilinear(float u, float v) const;

    // Replaces the picture with a decoded PNG or JPEG, taking its size. On failure the
    // texture keeps its previous contents and false is returned; a picture that declares a
    // size over the limits below fails before any pixel is decoded.
    bool loadImage(std::span<const uint8_t> encoded);
    // The size a PNG or JPEG declares in its header, read without decoding; nothing when the
    // bytes are no such picture.
    static std::optional<ImageSize> declaredImageSize(std::span<const uint8_t> encoded);
    // The largest picture loadImage decodes: far above any banner or page a device shows, far
    // below what a few hundred bytes of compressed picture can claim to hold.
    static constexpr int kMaxImageSide = 8192;
    static constexpr int64_t kMaxImagePixels = int64_t{4096} * 4096;
    static bool isWithinImageLimits(ImageSize size);
    // The same, but only the picture's header is read now (its size is known at once); the
    // pixels are decoded at the first look at them, so a picture never shown costs nothing.
    // A picture whose body turns out to be damaged reads as transparent.
    bool loadImageLater(std::vector<uint8_t> encoded);
    // Starts decoding a picture loaded for later on a thread of its own; the first look at the
    // pixels then waits for that decode instead of doing it. For a picture that a coming frame
    // shows, so that its decode does not fall in that frame.
    void decodeAhead();
    // True while a picture loaded for later has not been looked at.
    bool waitsToDecode() const { return !encoded_.empty() || ahead_.valid(); }
    bool encodePng(std::vector<uint8_t>& out) const;

    // Marks the pixels as changed so that renderers upload them again.
    void apply() { ++version_; }
    uint64_t version() const { return version_; }

    const std::vector<uint8_t>& rgba() const {
        decodePending();
        return pixels_;
    }
    std::vector<uint8_t>& rgba() {
        decodePending();
        return pixels_;
    }
    void resize(int width, int height);

private:
    // Decoding a picture kept for later changes no visible state, so const readers may do it.
    void decodePending() const {
        if (!encoded_.empty() || ahead_.valid()) decodeNow();
    }
    void decodeNow() const;

    struct Decoded {
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        bool ok = false;
    };
    static Decoded decode(const std::vector<uint8_t>& encoded);

    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipmaps_ = false;
    uint64_t version_ = 1;
    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<uint8_t> encoded_;  // a picture not decoded yet
    mutable std::future<Decoded> ahead_;     // its decode under way on another thread
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace vx
