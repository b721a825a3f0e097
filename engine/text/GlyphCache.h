#pragma once
// Rasterised glyphs (8-bit coverage) keyed by face, glyph and pixel size.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphBitmap.h"

namespace vx {

class GlyphCache {
public:
    explicit GlyphCache(FontLibrary& fonts, size_t capacity = 4096) : fonts_(fonts), capacity_(capacity) {}

    // The reference stays valid until the next call (a full cache starts over).
    const GlyphBitmap& get(int face, uint32_t glyph, int pixelSize);

private:
    GlyphBitmap rasterize(int face, uint32_t glyph, int pixelSize);

    FontLibrary& fonts_;
    size_t capacity_;
    std::unordered_map<uint64_t, GlyphBitmap> glyphs_;
};

}  // namespace vx
