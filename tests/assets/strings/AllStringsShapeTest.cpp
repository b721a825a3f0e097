/*
 * Shapes every line of the built-in translations and checks that the fonts cover it and that it
 * runs in the right direction. The tables are flattened once per test into single lines without
 * markup, each carrying its table, column and row, so a failure names the exact text. The row is
 * the language, and the tests use it to choose what to expect.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "assets/strings/LocalizedStrings.h"
#include "engine/text/TextEngine.h"
#include "engine/text/Utf8.h"
#include "engine/ui/RichText.h"

namespace vx::strings {
namespace {

// One line of one built-in text, with the place it came from for failure messages.
struct StringLine {
    std::string table, column, row;
    std::string text;  // markup removed, as the UI shapes it
    std::string where() const { return table + "/" + column + "/" + row + ": \"" + text + "\""; }
};

// `plain` is reused for every cell and `rest` is a view into it, so each line is copied out before
// the next cell is parsed.
std::vector<StringLine> allLines() {
    LocalizedStrings texts = LocalizedStrings::builtIn();
    std::vector<StringLine> lines;
    RichText plain;
    for (const std::string& name : texts.tableNames()) {
        const LocalizedStrings::Table& table = *texts.table(name);
        for (const auto& [row, cells] : table.rows) {
            for (size_t c = 0; c < table.columns.size(); ++c) {
                parseRichText(cells[c], Color::white(), plain);
                std::string_view rest = plain.plain;
                // The loop has no condition and ends after the piece that has no newline behind
                // it. "a\nb" gives "a" and "b", and an empty cell still gives one empty line.
                for (size_t end = rest.find('\n');; end = rest.find('\n')) {
                    lines.push_back({name, table.columns[c], row, std::string(rest.substr(0, end))});
                    if (end == std::string_view::npos) break;
                    rest.remove_prefix(end + 1);
                }
            }
        }
    }
    return lines;
}

// "U+0915 at byte 3, ..." for every glyph the chain could not draw.
std::string missingCodePoints(const std::string& text, const ShapedLine& shaped) {
    std::string out;
    for (const ShapedGlyph& g : shaped.glyphs) {
        // Glyph 0 marks a character that no font could draw. The cluster is its byte offset in the
        // text, from which the character is decoded again.
        if (g.glyph != 0) continue;
        size_t pos = g.cluster;
        char buf[48];
        std::snprintf(buf, sizeof buf, "U+%04X at byte %u; ", static_cast<unsigned>(decodeUtf8(text, pos)),
                      static_cast<unsigned>(g.cluster));
        out += buf;
    }
    return out;
}

// Rows are matched by their exact name, so another right-to-left language must be added here or
// its lines will be expected to run left to right.
bool runsRightToLeft(std::string_view row) { return row == "Arabic" || row == "Hebrew" || row == kPersianRow; }

class AllStringsShape : public ::testing::Test {
protected:
    TextEngine engine;
    std::vector<StringLine> lines = allLines();
};

TEST_F(AllStringsShape, EveryLineOfEveryTableHasAGlyphForEveryCharacter) {
    // Without a minimum, tables that failed to load would leave the loop empty and the test would
    // pass.
    ASSERT_GT(lines.size(), 500u);
    for (const StringLine& line : lines) {
        const ShapedLine& shaped = engine.shapeLine(line.text, 24);
        EXPECT_EQ(shaped.missingGlyphs, 0) << line.where() << " missing " << missingCodePoints(line.text, shaped);
    }
}

TEST_F(AllStringsShape, HindiRowsShapeInDevanagari) {
    int hindiLines = 0;
    for (const StringLine& line : lines) {
        // Empty lines are skipped because they have no width to check.
        if (line.row != kHindiRow || line.text.empty()) continue;
        ++hindiLines;
        const ShapedLine& shaped = engine.shapeLine(line.text, 24);
        EXPECT_EQ(shaped.missingGlyphs, 0) << line.where() << " missing " << missingCodePoints(line.text, shaped);
        EXPECT_FALSE(shaped.rightToLeft) << line.where();
        EXPECT_GT(shaped.width, 0.0f) << line.where();
    }
    EXPECT_GE(hindiLines, 10);
}

TEST_F(AllStringsShape, ArabicAndHebrewRowsRunRightToLeftAndTheOthersLeftToRight) {
    int rightToLeftLines = 0, checkedLatin = 0;
    for (const StringLine& line : lines) {
        if (line.text.empty()) continue;
        const ShapedLine& shaped = engine.shapeLine(line.text, 24);
        // The direction is expected of each line that has text, so even a short one in an Arabic
        // row must be reported as right to left.
        EXPECT_EQ(shaped.rightToLeft, runsRightToLeft(line.row)) << line.where();
        if (runsRightToLeft(line.row)) ++rightToLeftLines;
        if (line.row == "English" || line.row == "German") ++checkedLatin;
    }
    // These counts show that both directions were really met, not merely that no line disagreed.
    EXPECT_GE(rightToLeftLines, 5);
    EXPECT_GT(checkedLatin, 20);
}

}  // namespace
}  // namespace vx::strings
