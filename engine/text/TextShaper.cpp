/*
 * Shapes a line by filling chars_ with one record per code point, letting successive passes settle
 * each record's level, script and face, and cutting neighbours that agree on all three into runs
 * for HarfBuzz. The order of the passes matters: the face lookup is given the resolved script, and
 * the runs can be cut only once faces are known. The working vectors and the HarfBuzz buffer are
 * members overwritten by each call to shape, so one shaper must not work on two lines at the same
 * time.
 */
#include "engine/text/TextShaper.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace vx {

namespace {

hb_unicode_funcs_t* unicode() { return hb_unicode_funcs_get_default(); }

// Decides which categories carry a direction of their own. Spacing marks count as letters here,
// while non-spacing and enclosing marks fall to false and are classed separately in itemize.
bool isLetterLike(hb_unicode_general_category_t gc) {
    switch (gc) {
        case HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_LETTER_NUMBER:
            return true;
        default:
            return false;
    }
}

bool isRightToLeft(hb_script_t script) {
    return hb_script_get_horizontal_direction(script) == HB_DIRECTION_RTL;
}

bool isCommon(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

}  // namespace

TextShaper::TextShaper(FontLibrary& fonts) : fonts_(fonts), buffer_(hb_buffer_create()) {}

TextShaper::~TextShaper() { hb_buffer_destroy(buffer_); }

TextDirection TextShaper::paragraphDirection(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        char32_t cp = decodeUtf8(text, pos);
        // The invisible direction marks are not letters, so they must be tested before the
        // category check below skips them.
        if (cp == 0x200E) return TextDirection::LeftToRight;
        if (cp == 0x200F || cp == 0x061C) return TextDirection::RightToLeft;
        if (!isLetterLike(hb_unicode_general_category(unicode(), cp))) continue;
        return isRightToLeft(hb_unicode_script(unicode(), cp)) ? TextDirection::RightToLeft
                                                              : TextDirection::LeftToRight;
    }
    return TextDirection::LeftToRight;
}

void TextShaper::shape(std::string_view line, int pixelSize, TextDirection direction, ShapedLine& out) {
    out.glyphs.clear();
    out.width = 0;
    out.missingGlyphs = 0;
    // Auto must be settled before itemize, which treats everything except RightToLeft as level 0.
    if (direction == TextDirection::Auto) direction = paragraphDirection(line);
    out.rightToLeft = direction == TextDirection::RightToLeft;
    // Face 0 sets the least height of a line, so an empty one still has an ascent and descent;
    // shapeRun can only raise them.
    const FontFace& primary = fonts_.face(0);
    out.ascent = primary.ascent() * pixelSize;
    out.descent = primary.descent() * pixelSize;

    itemize(line, direction);
    float pen = 0;
    // The pen carries over from run to run, so glyph positions are relative to the line's start
    // and the glyphs come out in visual order, not byte order.
    for (size_t index : order_) shapeRun(line, runs_[index], static_cast<float>(pixelSize), out, pen);
    out.width = pen;
}

void TextShaper::itemize(std::string_view line, TextDirection direction) {
    chars_.clear();
    for (size_t pos = 0; pos < line.size();) {
        size_t start = pos;
        char32_t cp = decodeUtf8(line, pos);
        hb_script_t script = hb_unicode_script(unicode(), cp);
        hb_unicode_general_category_t gc = hb_unicode_general_category(unicode(), cp);
        Bidi bidi = Bidi::Neutral;
        if (cp == 0x200E) bidi = Bidi::L;
        else if (cp == 0x200F || cp == 0x061C) bidi = Bidi::R;
        else if (gc == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || gc == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK)
            bidi = Bidi::Mark;
        else if (gc == HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER) bidi = Bidi::EN;
        else if (isLetterLike(gc)) bidi = isRightToLeft(script) ? Bidi::R : Bidi::L;
        // A malformed byte still gets a record here, as U+FFFD with its own offset and length.
        // Level and face are placeholders until the later passes.
        chars_.push_back({cp, static_cast<uint32_t>(start), static_cast<uint32_t>(pos - start), script, bidi, 0, 0});
    }
    resolveLevels(direction == TextDirection::RightToLeft ? 1 : 0);
    resolveScripts();
    resolveFaces();
    splitRuns();
    visualOrder();
}

void TextShaper::resolveLevels(int paragraphLevel) {
    Bidi paragraph = paragraphLevel == 1 ? Bidi::R : Bidi::L;
    // Marks take their base's class; numbers after left-to-right text are left to right.
    Bidi previous = Bidi::Neutral;
    // Starting from the paragraph's direction makes digits that open a left-to-right line plain L,
    // while in a right-to-left line they stay EN.
    Bidi lastStrong = paragraph;
    for (Char& c : chars_) {
        // A mark with nothing before it becomes Neutral and is resolved with the neutrals below.
        if (c.bidi == Bidi::Mark) c.bidi = previous;
        if (c.bidi == Bidi::EN && lastStrong == Bidi::L) c.bidi = Bidi::L;
        if (c.bidi == Bidi::L || c.bidi == Bidi::R) lastStrong = c.bidi;
        previous = c.bidi;
    }
    // Neutrals between text of one direction take it, else the paragraph's; numbers count as R.
    auto strength = [](Bidi b) { return b == Bidi::EN ? Bidi::R : b; };
    for (size_t i = 0; i < chars_.size();) {
        if (chars_[i].bidi != Bidi::Neutral) { ++i; continue; }
        size_t end = i;
        while (end < chars_.size() && chars_[end].bidi == Bidi::Neutral) ++end;
        Bidi before = i == 0 ? paragraph : strength(chars_[i - 1].bidi);
        Bidi after = end == chars_.size() ? paragraph : strength(chars_[end].bidi);
        // A space between Latin and Hebrew letters has different neighbours, so it takes the
        // paragraph's side; between Hebrew letters and a number it becomes R.
        Bidi resolved = before == after ? before : paragraph;
        for (size_t k = i; k < end; ++k) chars_[k].bidi = resolved;
        i = end;
    }
    // Even levels read left to right and odd ones right to left. Left-to-right text in a
    // right-to-left paragraph needs 2, the next even level above 1, to keep its own reading order.
    for (Char& c : chars_) {
        if (c.bidi == Bidi::EN) c.level = 2;
        else if (c.bidi == Bidi::R) c.level = 1;
        else c.level = paragraphLevel == 1 ? 2 : 0;
    }
}

void TextShaper::resolveScripts() {
    // Common characters (spaces, punctuation, digits) and marks join the script before them;
    // at the start of the line, the first real script after them.
    hb_script_t first = HB_SCRIPT_LATIN;
    // Latin remains the choice when the line holds nothing but common characters.
    for (const Char& c : chars_)
        if (!isCommon(c.script)) { first = c.script; break; }
    hb_script_t current = first;
    for (Char& c : chars_) {
        if (isCommon(c.script)) c.script = current;
        else current = c.script;
    }
}

void TextShaper::resolveFaces() {
    int previous = -1;
    for (size_t i = 0; i < chars_.size(); ++i) {
        Char& c = chars_[i];
        // The script is looked up again because resolveScripts has already replaced the common
        // ones in c.script. A space or comma then stays in the previous face when that face covers
        // it, which avoids a needless run break.
        hb_script_t own = hb_unicode_script(unicode(), c.cp);
        bool keepsPrevious = isCommon(own) && previous >= 0 && fonts_.covers(previous, c.cp);
        if (keepsPrevious) {
            c.face = previous;
        } else {
            int face = fonts_.faceFor(c.cp, c.script);
            // When no face is found the character still joins the previous face, or face 0 at the
            // start, so it is shaped rather than dropped.
            c.face = face >= 0 ? face : (previous >= 0 ? previous : 0);
        }
        previous = c.face;
    }
}

void TextShaper::splitRuns() {
    runs_.clear();
    for (size_t i = 0; i < chars_.size(); ++i) {
        const Char& c = chars_[i];
        // The first character always opens a run, so chars_[i - 1] is read only when i is at least
        // 1.
        bool joins = !runs_.empty() && runs_.back().level == c.level && chars_[i - 1].script == c.script &&
                     chars_[i - 1].face == c.face;
        if (joins) runs_.back().end = i + 1;
        else runs_.push_back({i, i + 1, c.level});
    }
}

// Run levels 0, 1, 2, 1, 0 show the reordering: the pass for level 2 reverses a single run and
// changes nothing, then the pass for level 1 reverses the middle three, giving the order 0, 3, 2,
// 1, 4.
void TextShaper::visualOrder() {
    order_.clear();
    // Levels stop at 2, so a lowestOdd left at 3 means no right-to-left run and the loop below
    // does not execute.
    int highest = 0, lowestOdd = 3;
    for (size_t i = 0; i < runs_.size(); ++i) {
        order_.push_back(i);
        highest = std::max(highest, runs_[i].level);
        if (runs_[i].level % 2 == 1) lowestOdd = std::min(lowestOdd, runs_[i].level);
    }
    // From the highest level down to the lowest odd one, reverse every stretch at that level or above.
    for (int level = highest; level >= lowestOdd; --level) {
        for (size_t i = 0; i < order_.size();) {
            if (runs_[order_[i]].level < level) { ++i; continue; }
            size_t end = i;
            while (end < order_.size() && runs_[order_[end]].level >= level) ++end;
            std::reverse(order_.begin() + static_cast<long>(i), order_.begin() + static_cast<long>(end));
            i = end;
        }
    }
}

void TextShaper::shapeRun(std::string_view line, const Run& run, float pixelSize, ShapedLine& out, float& pen) {
    const Char& first = chars_[run.begin];
    const Char& last = chars_[run.end - 1];
    FontFace& face = fonts_.face(first.face);
    // Clearing also resets direction, script and language, so they have to be set again for each
    // run.
    hb_buffer_clear_contents(buffer_);
    // The whole line goes in as context so that clusters are byte offsets into it.
    hb_buffer_add_utf8(buffer_, line.data(), static_cast<int>(line.size()), first.offset,
                       static_cast<int>(last.offset + last.length - first.offset));
    // HarfBuzz returns right-to-left glyphs already in visual order, so the pen moves rightwards
    // for both directions; clusters then run downwards.
    hb_buffer_set_direction(buffer_, run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, first.script);
    hb_buffer_set_language(buffer_, hb_language_get_default());
    hb_shape(face.hbFont(), buffer_, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
    // Converts font units to pixels: at 1000 units per em and 20 pixels, an advance of 600 becomes
    // 12.
    float scale = pixelSize / static_cast<float>(face.unitsPerEm());
    for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph g;
        g.face = first.face;
        g.glyph = info[i].codepoint;
        g.cluster = info[i].cluster;
        g.x = pen + static_cast<float>(pos[i].x_offset) * scale;
        // HarfBuzz offsets grow upwards, hence the sign change for y pointing down.
        g.y = -static_cast<float>(pos[i].y_offset) * scale;
        g.advance = static_cast<float>(pos[i].x_advance) * scale;
        pen += g.advance;
        // Glyph 0 is the font's "not defined" glyph.
        if (g.glyph == 0) ++out.missingGlyphs;
        out.glyphs.push_back(g);
    }
    out.ascent = std::max(out.ascent, face.ascent() * pixelSize);
    out.descent = std::max(out.descent, face.descent() * pixelSize);
}

}  // namespace vx
