/*
 * Follows colour markup from the parser to the draw commands. The first tests call the parser
 * alone and compare the stripped text and its coloured runs. The later ones put a label in a test
 * world, set its text, run a frame and read the UI system's display list, where marked-up text
 * becomes separate commands for its coloured pieces. The frame has to come after the text is set,
 * since the commands are read from the list it builds.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiTestScene.h"

namespace vx::test {
namespace {

constexpr Color kWhite = Color::white();
constexpr Color kYellow{1, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

struct ParseCase {
    const char* name;
    const char* markup;
    const char* plain;
    // Begin and end are offsets into the plain text, not the markup, with end exclusive; the runs
    // meet without gaps.
    std::vector<TextRun> runs;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter when a
// case fails.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << "\"" << c.markup << "\""; }

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, SplitsColouredRuns) {
    const ParseCase& c = GetParam();
    RichText out;
    parseRichText(c.markup, kWhite, out);
    EXPECT_EQ(out.plain, c.plain);
    // Stops here on a mismatch, so the loop does not index past the end of the parsed runs.
    ASSERT_EQ(out.runs.size(), c.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i) {
        EXPECT_EQ(out.runs[i].begin, c.runs[i].begin) << i;
        EXPECT_EQ(out.runs[i].end, c.runs[i].end) << i;
        EXPECT_EQ(out.runs[i].color, c.runs[i].color) << i;
    }
}

// Tag characters do not count in the offsets: "read the " is 9 long and "privacy policy" 14, so
// the yellow run is 9 to 23. A closing tag returns to the enclosing colour, which is why "c" is
// red again. A tag with four hex digits is kept as text along with its closing tag, and a tag with
// no text after it gives no run.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    ::testing::Values(
        ParseCase{"PlainText", "plain", "plain", {{0, 5, kWhite}}},
        ParseCase{"OneColouredPhrase", "read the <color=#ffff00ff>privacy policy</color> of X",
                  "read the privacy policy of X",
                  {{0, 9, kWhite}, {9, 23, kYellow}, {23, 28, kWhite}}},
        ParseCase{"NestedColours", "<color=#FF0000>a<color=#ffff00>b</color>c</color>d",
                  "abcd",
                  {{0, 1, kRed}, {1, 2, kYellow}, {2, 3, kRed}, {3, 4, kWhite}}},
        ParseCase{"MalformedTagsStayText", "<color=#ff00>x</color> <b>y", "<color=#ff00>x</color> <b>y", {{0, 27, kWhite}}},
        ParseCase{"UnclosedTagAlone", "<color=#00000080>", "", {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(RichText, HexColoursWithAndWithoutAlpha) {
    Color c;
    ASSERT_TRUE(parseHexColor("#ff800080", c));
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);
    ASSERT_TRUE(parseHexColor("#00Ff00", c));
    // Six digits leave alpha at 1, and the digits may be in either case.
    EXPECT_EQ(c, (Color{0, 1, 0, 1}));
    EXPECT_FALSE(parseHexColor("ff8000", c));
    EXPECT_FALSE(parseHexColor("#ff80zz", c));
}

struct TextScene {
    explicit TextScene(TestWorld& w, Rect box) : ui(addUi(w)) {
        Canvas& canvas = makeCanvas(w, "GDPR Canvas", 0);
        label = &makeBox(w, canvas.object(), "Policy", box).addComponent<UiText>();
        label->fontSize = 20;
    }
    // The pointers lead into the display list, so use them before another frame is run.
    std::vector<const GuiCommand*> coloured(Color c) const {
        std::vector<const GuiCommand*> out;
        for (const GuiCommand& cmd : ui.displayList())
            if (cmd.color == c) out.push_back(&cmd);
        return out;
    }
    UiSystem& ui;
    UiText* label = nullptr;
};

TEST(UiText, MarkupBecomesColouredCommandsInReadingOrder) {
    TestWorld w;
    TextScene s(w, {10, 10, 500, 100});
    s.label->text = "Read our <color=#ffff00ff>privacy policy</color> now";
    w.runFrames(1);
    ASSERT_EQ(s.ui.displayList().size(), 3u);
    const GuiCommand& before = s.ui.displayList()[0];
    const GuiCommand& policy = s.ui.displayList()[1];
    const GuiCommand& after = s.ui.displayList()[2];
    EXPECT_EQ(before.text, "Read our ");
    EXPECT_EQ(policy.text, "privacy policy");
    EXPECT_EQ(after.text, " now");
    EXPECT_EQ(policy.color, kYellow);
    EXPECT_EQ(before.color, kWhite);
    EXPECT_GE(policy.rect.x, before.rect.xMax() - 0.5f);
    EXPECT_GE(after.rect.x, policy.rect.xMax() - 0.5f);
    EXPECT_EQ(before.rect.y, policy.rect.y);
    EXPECT_EQ(before.rect.x, 10);
}

TEST(UiText, ColourFollowsWordsOntoWrappedLines) {
    TestWorld w;
    TextScene s(w, {0, 0, 150, 300});
    s.label->text = "first words on one line then <color=#ff0000>red words</color>";
    w.runFrames(1);
    auto red = s.coloured(kRed);
    ASSERT_FALSE(red.empty());
    std::string redText;
    for (const GuiCommand* c : red) redText += c->text;
    EXPECT_EQ(redText, "red words");
    EXPECT_GT(red.front()->rect.y, s.ui.displayList()[0].rect.y);  // on a later line
    for (const GuiCommand& c : s.ui.displayList()) EXPECT_LE(c.rect.xMax(), 150.5f) << c.text;
}

TEST(UiText, RightToLeftLinePutsTheLaterRunOnTheLeft) {
    TestWorld w;
    TextScene s(w, {0, 0, 500, 100});
    s.label->alignment = TextAnchor::UpperRight;
    // Arabic "hello" then a coloured Arabic "world": read right to left.
    s.label->text = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 <color=#ff0000>\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85</color>";
    w.runFrames(1);
    auto red = s.coloured(kRed);
    auto white = s.coloured(kWhite);
    ASSERT_EQ(red.size(), 1u);
    ASSERT_EQ(white.size(), 1u);
    // The white word comes first in reading order, so it takes the right end and the red one lies
    // to its left.
    EXPECT_LT(red[0]->rect.x, white[0]->rect.x);
    EXPECT_NEAR(white[0]->rect.xMax(), 500, 1.0f);
}

TEST(UiText, PlainTextIsOneCommandScaledWithTheCanvas) {
    TestWorld w;
    TextScene s(w, {0, 0, 100, 50});
    auto& scaler = w->find("GDPR Canvas")->addComponent<CanvasScaler>();
    scaler.scaleFactor = 2;
    s.label->text = "250 m";
    s.label->alignment = TextAnchor::MiddleCenter;
    s.label->color = kRed;
    w.runFrames(1);
    ASSERT_EQ(s.ui.texts("250 m").size(), 1u);
    const GuiCommand& c = *s.ui.texts("250 m")[0];
    EXPECT_EQ(c.fontSize, 40);
    EXPECT_EQ(c.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(c.color, kRed);
    // The command carries the whole label box, 100 x 50 doubled, and its alignment rather than a
    // measured text position.
    EXPECT_EQ(c.rect, (Rect{0, 0, 200, 100}));
}

}  // namespace
}  // namespace vx::test
