#include "engine/gfx/gl/GlGlyphAtlas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gfx/gl/GlContext.h"

namespace vx {
namespace {

TEST(GlGlyphAtlasTest, FullAtlasRefusesUntilReset) {
    std::string error;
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
    ASSERT_LT(placed, line.glyphs.size()) << "a 64 x 64 atlas holds only a few 30 px capitals";
    const ShapedGlyph& next = line.glyphs[placed];
    atlas.reset();
    const AtlasGlyph* slot = atlas.find(text, next.face, next.glyph, 30);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->u0, 0.0f);
    EXPECT_EQ(slot->v0, 0.0f);
}

}  // namespace
}  // namespace vx
