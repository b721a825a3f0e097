// A picture kept to decode at its first use: its size is known at once, and what is decoded
// later is the same picture an immediate decode gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/gfx/Texture.h"

namespace vx {
namespace {

Texture gradient(int width, int height) {
    Texture t(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t.setPixel(x, y, {static_cast<float>(x) / static_cast<float>(width), static_cast<float>(y) / static_cast<float>(height),
                              0.5f, x % 2 ? 1.0f : 0.5f});
    return t;
}

std::vector<uint8_t> png(const Texture& t) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(t.encodePng(out));
    return out;
}

TEST(TextureDecodeLater, KnowsItsSizeAtOnceAndDecodesTheSamePictureOnFirstUse) {
    const std::vector<uint8_t> bytes = png(gradient(37, 21));
    Texture now, later;
    ASSERT_TRUE(now.loadImage(bytes));
    ASSERT_TRUE(later.loadImageLater(bytes));
    EXPECT_EQ(later.width(), 37);
    EXPECT_EQ(later.height(), 21);
    EXPECT_EQ(later.getPixel(3, 17), now.getPixel(3, 17));
    EXPECT_EQ(later.rgba(), now.rgba());

    // Every reader decodes it, const ones too, and an encode round-trips.
    Texture read;
    ASSERT_TRUE(read.loadImageLater(bytes));
    const Texture& constant = read;
    EXPECT_EQ(constant.getPixelBilinear(0.5f, 0.5f), now.getPixelBilinear(0.5f, 0.5f));
    Texture encoded;
    ASSERT_TRUE(encoded.loadImageLater(bytes));
    EXPECT_EQ(png(encoded), bytes);
}

TEST(TextureDecodeLater, RefusesWhatIsNoPictureAndReadsADamagedBodyAsTransparent) {
    Texture t(2, 2);
    t.fill({0, 1, 0, 1});
    EXPECT_FALSE(t.loadImageLater({'n', 'o', 'p', 'e'}));
    EXPECT_FALSE(t.loadImageLater({}));
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.getPixel(0, 0), (Color{0, 1, 0, 1}));

    std::vector<uint8_t> cut = png(gradient(16, 16));
    cut.resize(cut.size() / 2);  // the header survives, the pixel data does not
    ASSERT_TRUE(t.loadImageLater(cut));
    EXPECT_EQ(t.width(), 16);
    EXPECT_EQ(t.rgba().size(), 16u * 16u * 4u);
    EXPECT_EQ(t.getPixel(5, 5), Color::clear());

    // Drawing over a picture not decoded yet starts from the decoded picture.
    Texture painted;
    ASSERT_TRUE(painted.loadImageLater(png(gradient(8, 8))));
    painted.setPixel(0, 0, Color::white());
    EXPECT_EQ(painted.getPixel(0, 0), Color::white());
    EXPECT_EQ(painted.getPixel(7, 7), gradient(8, 8).getPixel(7, 7));
}

TEST(TextureDecodeLater, DecodedAheadOnAnotherThreadItIsTheSamePictureAndAReplacementDropsIt) {
    const std::vector<uint8_t> bytes = png(gradient(37, 21));
    Texture now, ahead;
    ASSERT_TRUE(now.loadImage(bytes));
    ASSERT_TRUE(ahead.loadImageLater(bytes));
    ahead.decodeAhead();
    EXPECT_TRUE(ahead.waitsToDecode()) << "not looked at yet";
    EXPECT_EQ(ahead.rgba(), now.rgba());
    EXPECT_FALSE(ahead.waitsToDecode());

    // A picture loaded over one decoding ahead is the new picture, decoded or not.
    const std::vector<uint8_t> other = png(gradient(8, 8));
    Texture otherNow;
    ASSERT_TRUE(otherNow.loadImage(other));
    Texture laterOver, nowOver;
    for (Texture* t : {&laterOver, &nowOver}) {
        ASSERT_TRUE(t->loadImageLater(bytes));
        t->decodeAhead();
    }
    ASSERT_TRUE(laterOver.loadImageLater(other));
    ASSERT_TRUE(nowOver.loadImage(other));
    EXPECT_EQ(laterOver.rgba(), otherNow.rgba());
    EXPECT_EQ(nowOver.rgba(), otherNow.rgba());

    std::vector<uint8_t> cut = png(gradient(16, 16));
    cut.resize(cut.size() / 2);
    Texture damaged;
    ASSERT_TRUE(damaged.loadImageLater(cut));
    damaged.decodeAhead();
    EXPECT_EQ(damaged.getPixel(5, 5), Color::clear());
}

}  // namespace
}  // namespace vx
