#pragma once
// The results of shaping and layout: positioned glyphs of the fallback chain's faces.
// Positions are pixels, x to the right from the line's left edge, y downwards from the baseline.
#include <cstdint>
#include <vector>

#include "engine/gfx/GuiDisplayList.h"

namespace vx {

enum class TextDirection { Auto, LeftToRight, RightToLeft };

struct ShapedGlyph {
    int face = 0;            // index in the FontLibrary chain
    uint32_t glyph = 0;      // 0 is the face's "missing glyph" box
    float x = 0, y = 0;      // glyph origin (pen position plus offset)
    float advance = 0;
    uint32_t cluster = 0;    // byte offset of the first character it draws
};

// One line, glyphs in visual order (left to right on screen).
struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;
    float width = 0;
    float ascent = 0;        // above the baseline, positive
    float descent = 0;       // below the baseline, positive
    int missingGlyphs = 0;   // glyphs no face of the chain could draw
    bool rightToLeft = false;  // the paragraph runs right to left
};

struct TextLine {
    ShapedLine shaped;
    float x = 0;             // left edge inside the box, after horizontal alignment
    float baseline = 0;      // from the top of the text block
    uint32_t begin = 0, end = 0;  // byte range of the source text (trailing spaces excluded)
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0;         // widest line
    float height = 0;        // lines times line height
    float lineHeight = 0;
    int missingGlyphs = 0;
};

// Top of the text block inside a box of the given height for the anchor's vertical part.
float alignedTop(const TextLayout& layout, float boxHeight, TextAnchor alignment);

}  // namespace vx
