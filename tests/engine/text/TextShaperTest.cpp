/*
 * Checks that text in many scripts is turned into positioned glyphs, with other fonts stepping in
 * where the first has no glyph, and that mixed writing directions come out in the right visual
 * order. Glyphs are found again through their cluster, the byte offset of their character in the
 * UTF-8 source, and their x positions are compared. The last test covers the error raised when a
 * required font file cannot be found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextEngine.h"

namespace vx {
namespace {

// The script name just labels failures; rightToLeft is the direction the shaper is expected to
// detect from the text.
struct ScriptLine {
    const char* script;
    std::string text;
    bool rightToLeft;
};

const ScriptLine kLines[] = {
    {"Latin", "Please enter your year of birth", false},
    {"Cyrillic", "Пожалуйста, введите год вашего рождения", false},
    {"Greek", "Παρακαλώ εισάγετε το έτος γέννησής σας", false},
    {"Hebrew", "אנא הזן את שנת הלידה שלך", true},
    {"Arabic", "الرجاء إدخال سنة ميلادك", true},
    {"Thai", "กรุณาใส่ปีเกิดของคุณ", false},
    {"Devanagari", "कृपया अपना जन्म वर्ष दर्ज करें", false},
    {"Japanese", "生まれた年を入力してください。", false},
    {"Chinese", "请输入您的出生年份", false},
};

class TextShaperTest : public ::testing::Test {
protected:
    TextEngine text;
};

TEST_F(TextShaperTest, EveryScriptShapesWithoutMissingGlyphs) {
    for (const ScriptLine& line : kLines) {
        const ShapedLine& shaped = text.shapeLine(line.text, 24);
        EXPECT_EQ(shaped.missingGlyphs, 0) << line.script;
        EXPECT_EQ(shaped.rightToLeft, line.rightToLeft) << line.script;
        EXPECT_FALSE(shaped.glyphs.empty()) << line.script;
        // Wider than the font size, which glyphs all piled on one spot would hardly reach.
        EXPECT_GT(shaped.width, 24.0f) << line.script;
        EXPECT_GT(shaped.ascent, 0.0f) << line.script;
    }
}

TEST_F(TextShaperTest, ReportsCharactersNoFaceCanDraw) {
    // The three escaped bytes form one UTF-8 character, so one missing glyph is reported, not
    // three.
    const ShapedLine& shaped = text.shapeLine("ok \xEE\x80\x80", 20);  // U+E000, private use
    EXPECT_EQ(shaped.missingGlyphs, 1);
}

TEST_F(TextShaperTest, FallsBackPerCharacterWithinOneLine) {
    const ShapedLine& shaped = text.shapeLine("Score: 点数 ok", 20);
    EXPECT_EQ(shaped.missingGlyphs, 0);
    bool latinFace = false, otherFace = false;
    // The conditional yields one of the two flags to assign to: face 0 sets latinFace, other faces
    // set otherFace.
    for (const ShapedGlyph& g : shaped.glyphs) (g.face == 0 ? latinFace : otherFace) = true;
    EXPECT_TRUE(latinFace);
    EXPECT_TRUE(otherFace);
}

// Screen x of the glyph drawing the character at byte offset cluster.
float xOf(const ShapedLine& line, uint32_t cluster) {
    // The offset must be exactly where a cluster starts. One inside a multi-byte character matches
    // no glyph and fails the test.
    for (const ShapedGlyph& g : line.glyphs)
        if (g.cluster == cluster) return g.x;
    ADD_FAILURE() << "no glyph for cluster " << cluster;
    return 0;
}

TEST_F(TextShaperTest, RightToLeftTextRunsLeftwardsButKeepsNumbersLeftToRight) {
    const std::string line = "שנת לידה 1990";
    const ShapedLine& shaped = text.shapeLine(line, 24);
    ASSERT_TRUE(shaped.rightToLeft);
    // Hebrew letters take two bytes each, so the second letter is at offset 2 and the number
    // starts at 6 + 1 + 8 + 1 = 16, its last digit at 19.
    size_t digits = line.find("1990");
    // The first Hebrew letter is rightmost; the number sits at the left end, read left to right.
    EXPECT_GT(xOf(shaped, 0), xOf(shaped, 2));
    EXPECT_LT(xOf(shaped, static_cast<uint32_t>(digits)), xOf(shaped, static_cast<uint32_t>(digits + 3)));
    EXPECT_LT(xOf(shaped, static_cast<uint32_t>(digits + 3)), xOf(shaped, 0));
}

TEST_F(TextShaperTest, LeftToRightParagraphKeepsEmbeddedRightToLeftWordInPlace) {
    const std::string line = "Hello שלום world";
    const ShapedLine& shaped = text.shapeLine(line, 24);
    EXPECT_FALSE(shaped.rightToLeft);
    // Here the Hebrew word starts at byte 6 and its second letter at 8; four letters and a space
    // later, world starts at 15.
    uint32_t hebrew = static_cast<uint32_t>(line.find("ש"));
    uint32_t world = static_cast<uint32_t>(line.find("world"));
    EXPECT_LT(xOf(shaped, 0), xOf(shaped, hebrew));
    EXPECT_GT(xOf(shaped, hebrew), xOf(shaped, hebrew + 2));  // the word itself reads leftwards
    EXPECT_LT(xOf(shaped, hebrew), xOf(shaped, world));
}

TEST(FontLibraryTest, MissingRequiredFontNamesFileAndPackage) {
    FontLibrary::Options options;
    // The test relies on this directory not existing, so that the search finds no font and the
    // constructor throws.
    options.searchDirs = {std::filesystem::temp_directory_path() / "vx-no-fonts-here"};
    try {
        FontLibrary fonts(options);
        FAIL() << "expected FontError";
    } catch (const FontError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("NotoSans-Regular.ttf"), std::string::npos) << message;
        EXPECT_NE(message.find("fonts-noto-core"), std::string::npos) << message;
        EXPECT_NE(message.find("fonts-noto-cjk"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace vx
