/*
 * Looks up rasterised glyphs and draws new ones with FreeType, using the face that FontLibrary
 * opens. A glyph that fails to load or is not 8-bit grey is cached as an empty bitmap.
 */
#include "engine/text/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace vx {

const GlyphBitmap& GlyphCache::get(int face, uint32_t glyph, int pixelSize) {
    // Face in the top 8 bits, size in the next 24, glyph in the low 32: face 7, size 24 and glyph
    // 100 give 0x0700001800000064.
    uint64_t key = (static_cast<uint64_t>(face & 0xFF) << 56) | (static_cast<uint64_t>(pixelSize & 0xFFFFFF) << 32) | glyph;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    if (glyphs_.size() >= capacity_) glyphs_.clear();
    return glyphs_.emplace(key, rasterize(face, glyph, pixelSize)).first->second;
}

GlyphBitmap GlyphCache::rasterize(int face, uint32_t glyph, int pixelSize) {
    GlyphBitmap out;
    FT_Face ft = fonts_.face(face).ftFace(fonts_.freeType());
    // The FreeType face is shared by all sizes, so the size is set before each load.
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(std::max(1, pixelSize))) != 0) return out;
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER) != 0) return out;
    const FT_Bitmap& bitmap = ft->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return out;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = ft->glyph->bitmap_left;
    out.top = ft->glyph->bitmap_top;
    out.alpha.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        // Rows are pitch bytes apart, which can be more than width, so they are copied one by one.
        const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::memcpy(&out.alpha[static_cast<size_t>(y) * out.width], src, static_cast<size_t>(out.width));
    }
    return out;
}

}  // namespace vx
