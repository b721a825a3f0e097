#pragma once
// One rasterised glyph: 8-bit coverage and where it sits against the pen position.
#include <cstdint>
#include <vector>

namespace vx {

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0;  // from the glyph origin to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top row
    std::vector<uint8_t> alpha;  // rows top to bottom, width bytes each
};

}  // namespace vx
