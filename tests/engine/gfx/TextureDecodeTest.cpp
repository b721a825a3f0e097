/*
 * Encodes generated pictures to PNG and JPEG in memory and loads them back through
 * Texture::loadImage(). PNG is lossless and must return identical bytes; JPEG is compared within a
 * tolerance at the quadrant centres. Damaged or meaningless input must be refused with the
 * texture's size, pixels and version as they were.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"

namespace vx {
namespace {

// Four flat quadrants, so that a lossy encoder keeps the colour at each quadrant's centre and a
// decoder that flips the rows or swaps channels is caught.
const Color kBottomLeft{1, 0, 0, 1};
const Color kBottomRight{0, 1, 0, 1};
const Color kTopLeft{0, 0, 1, 1};
const Color kTopRight{1, 1, 0, 1};

Texture quadrants(int width, int height) {
    Texture t(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division puts the odd column and row in the right and top parts: for 37 x
            // 21, right starts at x = 18 and top at y = 10.
            bool right = x >= width / 2, top = y >= height / 2;
            t.setPixel(x, y, top ? (right ? kTopRight : kTopLeft) : (right ? kBottomRight : kBottomLeft));
        }
    }
    return t;
}

std::vector<uint8_t> png(const Texture& t) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(t.encodePng(out));
    return out;
}

std::vector<uint8_t> jpeg(const Texture& t) {
    std::vector<uint8_t> out;
    // The lambda captures nothing, so that it converts to the plain function pointer stb expects;
    // the output vector travels through ctx. The encoder may deliver the file in several pieces,
    // so each is appended.
    auto sink = [](void* ctx, void* data, int size) {
        auto& bytes = *static_cast<std::vector<uint8_t>*>(ctx);
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    };
    // The texture's rows run bottom-up; the file's run top-down.
    stbi_flip_vertically_on_write(1);
    // Four channels are passed to match rgba(), but JPEG stores no alpha, so a decoded picture is
    // opaque. A return value of 0 means that the write failed.
    EXPECT_NE(stbi_write_jpg_to_func(sink, &out, t.width(), t.height(), 4, t.rgba().data(), 90), 0);
    return out;
}

void expectNear(Color actual, Color expected, float tolerance, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
}

void expectQuadrants(const Texture& t, float tolerance) {
    int w = t.width(), h = t.height();
    // The samples lie in the middle of each quadrant, away from the edges where JPEG mixes
    // neighbouring colours. For 40 x 24 they are at x = 10 and 30, y = 6 and 18.
    expectNear(t.getPixel(w / 4, h / 4), kBottomLeft, tolerance, "bottom left");
    expectNear(t.getPixel(3 * w / 4, h / 4), kBottomRight, tolerance, "bottom right");
    expectNear(t.getPixel(w / 4, 3 * h / 4), kTopLeft, tolerance, "top left");
    expectNear(t.getPixel(3 * w / 4, 3 * h / 4), kTopRight, tolerance, "top right");
}

TEST(TextureDecodeTest, PngDecodesToItsSizeAndExactPixels) {
    Texture source = quadrants(37, 21);
    // Starts with another size, so the dimensions checked below must have come from the file.
    Texture decoded(4, 4);
    ASSERT_TRUE(decoded.loadImage(png(source)));
    EXPECT_EQ(decoded.width(), 37);
    EXPECT_EQ(decoded.height(), 21);
    EXPECT_EQ(decoded.rgba(), source.rgba());
}

TEST(TextureDecodeTest, JpegDecodesToItsSizeAndNearlyItsColours) {
    Texture decoded(4, 4);
    ASSERT_TRUE(decoded.loadImage(jpeg(quadrants(40, 24))));
    EXPECT_EQ(decoded.width(), 40);
    EXPECT_EQ(decoded.height(), 24);
    expectQuadrants(decoded, 0.1f);
}

TEST(TextureDecodeTest, UndecodableInputFailsAndKeepsThePicture) {
    std::vector<uint8_t> pngBytes = png(quadrants(37, 21));
    std::vector<uint8_t> jpegBytes = jpeg(quadrants(40, 24));
    std::vector<uint8_t> noise(512);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The cut files still begin with a valid signature, so recognising the format is not enough to
    // accept them.
    const Case cases[] = {
        {"truncated PNG", {pngBytes.begin(), pngBytes.begin() + static_cast<long>(pngBytes.size() / 2)}},
        {"PNG header only", {pngBytes.begin(), pngBytes.begin() + 33}},
        {"truncated JPEG", {jpegBytes.begin(), jpegBytes.begin() + static_cast<long>(jpegBytes.size() / 2)}},
        {"JPEG header only", {jpegBytes.begin(), jpegBytes.begin() + 20}},
        {"random bytes", noise},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture texture = quadrants(6, 5);
        // A copy, because a reference could follow the texture's own storage and would then
        // compare it with itself.
        const std::vector<uint8_t> before = texture.rgba();
        const uint64_t version = texture.version();
        EXPECT_FALSE(texture.loadImage(c.bytes));
        EXPECT_EQ(texture.width(), 6);
        EXPECT_EQ(texture.height(), 5);
        EXPECT_EQ(texture.rgba(), before);
        // An unchanged version shows that the refused load did not count as a change, even one
        // that left equal pixels.
        EXPECT_EQ(texture.version(), version);
    }
}

}  // namespace
}  // namespace vx
