/*
 * Breaks text into lines and places them in a box. layout() cuts at newlines and hands each
 * paragraph to layoutParagraph(), which, when wrapping, measures it once, lists the allowed breaks
 * and fills lines greedily; emitLine() then shapes each line by itself. Once all lines exist,
 * layout() sets their x and baseline and the totals. Measurements and breaks live in members that
 * each wrapped paragraph overwrites, so measure() must run before findBreaks(), and both before
 * any splitting.
 */
#include "engine/text/TextLayouter.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace vx {

namespace {

// Relies on anchors being numbered in rows of three: value 4 is column 1 and row 1, the centre.
int column(TextAnchor a) { return static_cast<int>(a) % 3; }
int row(TextAnchor a) { return static_cast<int>(a) / 3; }

bool isSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0x2009 || cp == 0x200B; }

hb_unicode_general_category_t category(char32_t cp) {
    return hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
}

// Hangul is not included, so Korean text breaks at spaces. The range adds CJK punctuation such as
// U+3001, whose script is Common.
bool isIdeographic(char32_t cp) {
    hb_script_t s = hb_unicode_script(hb_unicode_funcs_get_default(), cp);
    return s == HB_SCRIPT_HAN || s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA || (cp >= 0x3000 && cp <= 0x303F);
}

bool mayEndLine(char32_t cp) {
    auto gc = category(cp);
    return gc != HB_UNICODE_GENERAL_CATEGORY_OPEN_PUNCTUATION && gc != HB_UNICODE_GENERAL_CATEGORY_INITIAL_PUNCTUATION;
}

// Keeps closing marks, commas and full stops with the text before them, and combining marks with
// their base.
bool mayStartLine(char32_t cp) {
    auto gc = category(cp);
    return gc != HB_UNICODE_GENERAL_CATEGORY_CLOSE_PUNCTUATION && gc != HB_UNICODE_GENERAL_CATEGORY_OTHER_PUNCTUATION &&
           gc != HB_UNICODE_GENERAL_CATEGORY_FINAL_PUNCTUATION && gc != HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK &&
           gc != HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK && cp != 0x30FC;  // the long-vowel mark stays with its kana
}

}  // namespace

void TextLayouter::layout(std::string_view text, int pixelSize, float boxWidth, TextAnchor alignment,
                          bool wordWrap, TextLayout& out) {
    out.lines.clear();
    out.width = 0;
    out.missingGlyphs = 0;
    // Line metrics come from face 0 alone, so lines are evenly spaced whichever faces their glyphs
    // use.
    const FontFace& primary = fonts_.face(0);
    float ascent = primary.ascent() * pixelSize;
    out.lineHeight = (primary.ascent() + primary.descent() + primary.lineGap()) * pixelSize;
    // Empty text gives no lines, while a trailing newline gives one more, empty line.
    if (!text.empty()) {
        size_t start = 0;
        while (true) {
            size_t newline = text.find('\n', start);
            size_t stop = newline == std::string_view::npos ? text.size() : newline;
            std::string_view paragraph = text.substr(start, stop - start);
            if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
            layoutParagraph(paragraph, static_cast<uint32_t>(start), pixelSize, boxWidth, wordWrap, out);
            if (newline == std::string_view::npos) break;
            start = newline + 1;
        }
    }
    for (size_t i = 0; i < out.lines.size(); ++i) {
        TextLine& line = out.lines[i];
        // Negative for a line wider than the box: centred, it then sticks out on both sides.
        float slack = boxWidth - line.shaped.width;
        line.x = column(alignment) == 0 ? 0 : (column(alignment) == 1 ? slack / 2 : slack);
        line.baseline = ascent + static_cast<float>(i) * out.lineHeight;
        out.width = std::max(out.width, line.shaped.width);
        out.missingGlyphs += line.shaped.missingGlyphs;
    }
    out.height = static_cast<float>(out.lines.size()) * out.lineHeight;
}

void TextLayouter::layoutParagraph(std::string_view paragraph, uint32_t offset, int pixelSize, float boxWidth,
                                   bool wordWrap, TextLayout& out) {
    TextDirection direction = TextShaper::paragraphDirection(paragraph);
    if (!wordWrap) {
        emitLine(paragraph, offset, 0, paragraph.size(), pixelSize, direction, out);
        return;
    }
    measure(paragraph, pixelSize, direction);
    findBreaks(paragraph);
    size_t lineStart = 0;
    size_t lastFit = 0;  // 0: no break of this line fits yet
    // With 10-pixel letters and spaces, "aaa bbb ccc" in a 75-pixel box has breaks 4, 8 and 11.
    // The first two fit (30 and 70 without the trailing space), 11 does not, so the line ends at
    // 8. i stays put, and 11 is tried again from byte 8.
    for (size_t i = 0; i < breaks_.size();) {
        size_t candidate = breaks_[i];
        if (width(lineStart, trimEnd(paragraph, lineStart, candidate)) <= boxWidth) {
            lastFit = candidate;
            ++i;
            continue;
        }
        if (lastFit > lineStart) {
            emitLine(paragraph, offset, lineStart, lastFit, pixelSize, direction, out);
            lineStart = lastFit;
            continue;
        }
        size_t split = splitWord(lineStart, trimEnd(paragraph, lineStart, candidate), boxWidth);
        // No cut was found before the candidate, so the piece is accepted although too wide;
        // otherwise the loop would not move on.
        if (split >= candidate) {
            lastFit = candidate;
            ++i;
            continue;
        }
        emitLine(paragraph, offset, lineStart, split, pixelSize, direction, out);
        lineStart = split;
    }
    emitLine(paragraph, offset, lineStart, paragraph.size(), pixelSize, direction, out);
}

void TextLayouter::measure(std::string_view paragraph, int pixelSize, TextDirection direction) {
    shaper_.shape(paragraph, pixelSize, direction, measured_);
    prefix_.assign(paragraph.size() + 1, 0.0f);
    clusterStart_.assign(paragraph.size() + 1, false);
    for (const ShapedGlyph& g : measured_.glyphs) {
        // Booked one past the cluster's byte, so after the summing prefix_[i] holds the advances
        // of all clusters that start before byte i, whatever the glyph order. Clusters at 0, 1 and
        // 3 with advances 10, 12 and 8 in 4 bytes give 0, 10, 22, 22, 30.
        prefix_[g.cluster + 1] += g.advance;
        clusterStart_[g.cluster] = true;
    }
    for (size_t i = 1; i < prefix_.size(); ++i) prefix_[i] += prefix_[i - 1];
}

void TextLayouter::findBreaks(std::string_view paragraph) {
    breaks_.clear();
    char32_t before = 0;
    for (size_t pos = 0; pos < paragraph.size();) {
        size_t at = pos;
        char32_t cp = decodeUtf8(paragraph, pos);
        // A break inside a cluster would cut through a ligature or part a letter from its accent.
        if (at > 0 && clusterStart_[at]) {
            bool afterSpace = isSpace(before) && !isSpace(cp);
            bool betweenIdeographs = (isIdeographic(before) || isIdeographic(cp)) && !isSpace(cp) &&
                                     mayEndLine(before) && mayStartLine(cp);
            if (afterSpace || betweenIdeographs) breaks_.push_back(at);
        }
        before = cp;
    }
    breaks_.push_back(paragraph.size());
}

size_t TextLayouter::trimEnd(std::string_view paragraph, size_t begin, size_t end) const {
    while (end > begin && (paragraph[end - 1] == ' ' || paragraph[end - 1] == '\t')) --end;
    return end;
}

size_t TextLayouter::splitWord(size_t begin, size_t end, float boxWidth) const {
    // The last cluster start that still fits, but at least one cluster per line.
    size_t best = 0;
    for (size_t p = begin + 1; p < end; ++p) {
        if (!clusterStart_[p]) continue;
        // best is 0 only until the first cluster start, which is taken whatever its width: four
        // 10-pixel letters split at 2 in a 25-pixel box and at 1 in a 5-pixel box.
        if (best == 0 || width(begin, p) <= boxWidth) best = p;
        if (width(begin, p) > boxWidth) break;
    }
    return best == 0 ? end : best;
}

void TextLayouter::emitLine(std::string_view paragraph, uint32_t offset, size_t begin, size_t end, int pixelSize,
                            TextDirection direction, TextLayout& out) {
    end = trimEnd(paragraph, begin, end);
    TextLine& line = out.lines.emplace_back();
    line.begin = offset + static_cast<uint32_t>(begin);
    line.end = offset + static_cast<uint32_t>(end);
    // Shaped again because letters at the new line ends may take other forms, as in Arabic; the
    // paragraph's direction is passed on so that each line keeps it.
    shaper_.shape(paragraph.substr(begin, end - begin), pixelSize, direction, line.shaped);
}

float alignedTop(const TextLayout& layout, float boxHeight, TextAnchor alignment) {
    // A 40-pixel block in a box of 64 starts at 0, 12 or 24; a block taller than the box gets a
    // negative top unless aligned to row 0.
    float slack = boxHeight - layout.height;
    return row(alignment) == 0 ? 0 : (row(alignment) == 1 ? slack / 2 : slack);
}

}  // namespace vx
