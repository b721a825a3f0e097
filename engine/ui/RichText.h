#pragma once
// Colour markup of UI texts: "<color=#rrggbb>" or "<color=#rrggbbaa>" ... "</color>", nestable.
// Anything else between angle brackets, and a malformed colour tag, stays as literal text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace vx {

struct TextRun {
    uint32_t begin = 0, end = 0;  // byte range of RichText::plain
    Color color;
};

struct RichText {
    std::string plain;            // the text without tags
    std::vector<TextRun> runs;    // consecutive, covering plain; empty runs are left out
};

// Parses markup into out (reusing its storage); base is the colour outside any tag.
void parseRichText(std::string_view markup, Color base, RichText& out);
// "#rrggbb" or "#rrggbbaa" (hex digits of either case); false when malformed.
bool parseHexColor(std::string_view text, Color& out);

}  // namespace vx
