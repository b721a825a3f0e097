/*
 * Checks how text is split into lines, placed in a box and drawn into a texture. Layout results
 * refer to the source by byte ranges, which the tests cut out again to compare the text of the
 * lines. Widths are taken from the shaper or the layout itself rather than written down, so the
 * expectations do not depend on exact font metrics.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/TextEngine.h"

namespace vx {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    std::string lineText(const std::string& source, const TextLine& line) {
        return source.substr(line.begin, line.end - line.begin);
    }
    TextEngine text;
};

TEST_F(TextLayoutTest, LineBreaksStartNewLines) {
    struct Case {
        std::string text;
        size_t lines;
    };
    // A trailing break opens an empty last line and so counts 2, while an empty text has no line
    // at all.
    const Case cases[] = {{"", 0}, {"one line", 1}, {"first\nsecond", 2}, {"a\nb\nc", 3}, {"ends with break\n", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(text.layoutText(c.text, 20, 1000, TextAnchor::UpperLeft, false).lines.size(), c.lines) << c.text;
}

TEST_F(TextLayoutTest, WordWrapBreaksAfterTheLastWordThatFits) {
    const std::string source = "aaaa bbbb cccc";
    // One unit wider than two words: rounding cannot push the second word out, and the third does
    // not fit.
    float box = text.shapeLine("aaaa bbbb", 20).width + 1;
    const TextLayout& layout = text.layoutText(source, 20, box, TextAnchor::UpperLeft, true);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(lineText(source, layout.lines[0]), "aaaa bbbb");
    // The space at the break belongs to neither line: the first covers bytes 0 to 9, the second 10
    // to 14, ends excluded.
    EXPECT_EQ(lineText(source, layout.lines[1]), "cccc");
    EXPECT_FLOAT_EQ(layout.lines[1].baseline - layout.lines[0].baseline, layout.lineHeight);
    EXPECT_FLOAT_EQ(layout.height, 2 * layout.lineHeight);
}

TEST_F(TextLayoutTest, WrapWithoutSpacesAndOverlongWordsStayInsideTheBox) {
    struct Case {
        std::string text;
        float box;
        size_t minLines;
    };
    const Case cases[] = {
        {"生まれた年を入力してください", 100, 3},
        {"Supercalifragilisticexpialidocious", 80, 3},
        {"Please enter your year of birth", 90, 3},
    };
    for (const Case& c : cases) {
        const TextLayout& layout = text.layoutText(c.text, 20, c.box, TextAnchor::UpperLeft, true);
        EXPECT_GE(layout.lines.size(), c.minLines) << c.text;
        EXPECT_EQ(layout.missingGlyphs, 0) << c.text;
        std::string joined;
        for (const TextLine& line : layout.lines) {
            EXPECT_LE(line.shaped.width, c.box) << c.text;
            joined += lineText(c.text, line);
        }
        // Spaces at breaks are dropped from the lines, so both sides are compared without spaces.
        std::string withoutSpaces = c.text;
        std::erase(withoutSpaces, ' ');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, withoutSpaces) << "no character lost or repeated";
    }
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextAnchor anchor;
        float xShare;  // of the free width
        float yShare;  // of the free height
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::MiddleCenter, 0.5f, 0.5f},
        {TextAnchor::LowerRight, 1, 1},  {TextAnchor::UpperRight, 1, 0},
    };
    for (const Case& c : cases) {
        const TextLayout& layout = text.layoutText("Play", 20, 200, c.anchor, false);
        ASSERT_EQ(layout.lines.size(), 1u);
        // An UpperRight line starts at the whole free width, a MiddleCenter line at half of it.
        float freeWidth = 200 - layout.lines[0].shaped.width;
        EXPECT_NEAR(layout.lines[0].x, freeWidth * c.xShare, 0.01f);
        EXPECT_NEAR(alignedTop(layout, 100, c.anchor), (100 - layout.height) * c.yShare, 0.01f);
    }
}

TEST_F(TextLayoutTest, RenderTextToTextureDrawsOnlyInsideItsRect) {
    Texture picture(64, 32);
    picture.fill(Color::white());
    uint64_t before = picture.version();
    Rect rect{4, 4, 40, 24};
    text.renderTextToTexture(picture, "Hi there", 16, Color::black(), rect, TextAnchor::MiddleLeft);
    EXPECT_GT(picture.version(), before);
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Texture rows count from the bottom, so y = 0 reads row 31.
            Color c = picture.getPixel(x, picture.height() - 1 - y);  // y here is GUI y
            bool dark = c.r < 0.5f;
            if (dark) ++inked;
            // Testing the pixel's centre avoids doubt about pixels that touch the rect's edge.
            if (!rect.contains({x + 0.5f, y + 0.5f})) {
                EXPECT_FALSE(dark) << x << "," << y;
            }
        }
    }
    // Without this a picture left blank would pass the loop above.
    EXPECT_GT(inked, 20);
}

}  // namespace
}  // namespace vx
