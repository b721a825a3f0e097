/*
 * Tests the glyph atlas against a real offscreen OpenGL context. Text is shaped into glyphs,
 * find() gives each a slot in the atlas, and upload() sends the pixels to the texture. One test
 * fills the atlas until find() refuses and then resets it; the other reads the texture back and
 * compares it with the rasterized glyphs.
 */
#include "engine/gfx/gl/GlGlyphAtlas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/gl/GlContext.h"

namespace vx {
namespace {

TEST(GlGlyphAtlasTest, FullAtlasRefusesUntilReset) {
    std::string error;
    // The context is created before the atlas and, as locals are destroyed in reverse order,
    // outlives it.
    auto context = GlContext::createOffscreen(16, 16, error);
    ASSERT_NE(context, nullptr) << error;
    TextEngine text;
    GlGlyphAtlas atlas(64);
    const ShapedLine& line = text.shapeLine("ABCDEFGHIJKLMNOP", 30);
    size_t placed = 0;
    for (const ShapedGlyph& g : line.glyphs) {
        const AtlasGlyph* slot = atlas.find(text, g.face, g.glyph, 30);
        if (!slot) break;
        EXPECT_GT(slot->width, 0);
        EXPECT_LE(slot->u1, 1.0f);
        EXPECT_LE(slot->v1, 1.0f);
        ++placed;
    }
    ASSERT_GT(placed, 0u);
    // At least one glyph must have been refused; otherwise the test would prove nothing and
    // line.glyphs[placed] would be out of range.
    ASSERT_LT(placed, line.glyphs.size()) << "a 64 x 64 atlas holds only a few 30 px capitals";
    const ShapedGlyph& next = line.glyphs[placed];
    atlas.reset();
    const AtlasGlyph* slot = atlas.find(text, next.face, next.glyph, 30);
    ASSERT_NE(slot, nullptr);
    // The glyph refused a moment ago now gets the very first place, at the corner, so the reset
    // freed the whole area.
    EXPECT_EQ(slot->u0, 0.0f);
    EXPECT_EQ(slot->v0, 0.0f);
}

// Glyphs found between uploads all reach the texture at the next upload, each where find() said.
TEST(GlGlyphAtlasTest, UploadWritesEveryGlyphFoundSinceTheLast) {
    std::string error;
    auto context = GlContext::createOffscreen(16, 16, error);
    ASSERT_NE(context, nullptr) << error;
    TextEngine text;
    const int size = 64;
    GlGlyphAtlas atlas(size);
    const ShapedLine& line = text.shapeLine("AB", 20);
    ASSERT_EQ(line.glyphs.size(), 2u);
    std::vector<const AtlasGlyph*> slots;
    for (const ShapedGlyph& g : line.glyphs) slots.push_back(atlas.find(text, g.face, g.glyph, 20));
    atlas.upload();
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size);
    glBindTexture(GL_TEXTURE_2D, atlas.texture());
    // Makes the rows read back tightly packed. The default of 4 would pad rows whose width is not
    // a multiple of four and break the index arithmetic below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 0; i < slots.size(); ++i) {
        ASSERT_NE(slots[i], nullptr);
        const GlyphBitmap& bitmap = text.rasterize(line.glyphs[i].face, line.glyphs[i].glyph, 20);
        // Turns texture coordinates back into texels: a u0 of 0.25 in a 64 texel atlas is column
        // 16.
        const int x0 = static_cast<int>(slots[i]->u0 * size), y0 = static_cast<int>(slots[i]->v0 * size);
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x)
                ASSERT_EQ(pixels[static_cast<size_t>((y0 + y) * size + x0 + x)],
                          bitmap.alpha[static_cast<size_t>(y * bitmap.width + x)])
                    << "glyph " << i << " at " << x << ", " << y;
    }
}

}  // namespace
}  // namespace vx
