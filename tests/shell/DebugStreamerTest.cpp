// The debug overlay: the last lines of the class-wide message list, newest at the bottom, in
// green at the chosen corner or edge, optionally in a text area over the top third; one overlay
// kept across loads; the retrieval service writing to it when its debug switch is on.
#include "shell/DebugStreamer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/NetSystem.h"
#include "engine/ui/ScreenText.h"
#include "tests/support/TestWorld.h"
#include "web/VLWeb.h"

namespace vx {
namespace {

class DebugStreamerTest : public ::testing::Test {
protected:
    // Each scene creates an object with its own name, by which a test can tell which scene is
    // loaded. The overlay is added after the first load has been carried out, and gets one frame
    // before any message arrives.
    void SetUp() override {
        w->setBuildList({{"a", [](World& wd) { wd.createObject("in a"); }}, {"b", [](World& wd) { wd.createObject("in b"); }}});
        w->loadScene(0);
        w.runFrames(1);
        streamer = &w->createObject("Debug Overlay").addComponent<DebugStreamer>();
        w.runFrames(1);
    }
    // Queues all lines before running a single frame, so the overlay receives them as one batch.
    void say(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) DebugStreamer::messages(w.world()).push_back(line);
        w.runFrames(1);
    }
    // The overlay's green text as the GUI drew it in the last frame.
    const GuiCommand* shownText() const {
        // The overlay is recognised by its pure green, so other text in that colour would be
        // mistaken for it. The result points into the drawn commands; fetch it again after running
        // another frame.
        for (const GuiCommand& c : w.gui())
            if (c.kind == GuiCommandKind::Text && c.color == Color{0, 1, 0, 1}) return &c;
        return nullptr;
    }

    test::TestWorld w;
    DebugStreamer* streamer = nullptr;
};

TEST_F(DebugStreamerTest, KeepsTheLastLinesNewestAtTheBottom) {
    say({"line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7"});
    EXPECT_EQ(streamer->displayText, "line 3\nline 4\nline 5\nline 6\nline 7");
    EXPECT_EQ(streamer->messageHistoryLength, 5);
    ASSERT_NE(shownText(), nullptr);
    EXPECT_EQ(shownText()->text, streamer->displayText);
    EXPECT_TRUE(DebugStreamer::messages(w.world()).empty()) << "consumed in the frame";
    say({"line 8"});
    EXPECT_EQ(streamer->displayText, "line 4\nline 5\nline 6\nline 7\nline 8");
}

TEST_F(DebugStreamerTest, LineMovementMarksCycle) {
    streamer->showLineMovement = true;
    streamer->numberOfLines = 6;
    // Five lines are needed to see the four marks start over: dash, backslash, bar, slash, then
    // dash again.
    say({"a", "b", "c", "d", "e"});
    EXPECT_EQ(streamer->displayText, "a\t-\nb\t\\\nc\t|\nd\t/\ne\t-");
}

struct Placement {
    // Counts a grid of three by three row by row from the upper left, so the column is anchorAt %
    // 3 and the row anchorAt / 3. For 5 that is column 2 and row 1, the middle of the right edge.
    int anchorAt;
    // The offset pushes inwards from an edge and leaves centred coordinates alone: anchor 5 lies
    // at x = 540 - 5 = 535 and y = 960 / 2 = 480.
    Vec2 point;  // GUI pixels on a 540 x 960 screen with an offset of 5
    TextAnchor alignment;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print the parameter
// of a failing case.
void PrintTo(const Placement& p, std::ostream* os) { *os << "anchor " << p.anchorAt; }

class DebugStreamerPlacementTest : public DebugStreamerTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(DebugStreamerPlacementTest, SitsAtItsCornerOrEdge) {
    const Placement& p = GetParam();
    streamer->anchorAt = p.anchorAt;
    say({"hello"});
    const ScreenText* text = streamer->guiTxt.get();
    ASSERT_NE(text, nullptr);
    const Vec2 at = text->anchorPoint(540, 960);
    EXPECT_FLOAT_EQ(at.x, p.point.x);
    EXPECT_FLOAT_EQ(at.y, p.point.y);
    const GuiCommand* shown = shownText();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->alignment, p.alignment);
    // The label's box has its matching corner, edge or centre at the anchor point.
    const int column = p.anchorAt % 3, row = p.anchorAt / 3;
    // Column 0, 1 or 2 adds none, half or all of the width, and the row does the same with the
    // height. For anchor 7 the box's horizontal centre must be at 270 and its bottom at 955.
    EXPECT_FLOAT_EQ(shown->rect.x + shown->rect.width * 0.5f * static_cast<float>(column), p.point.x);
    EXPECT_FLOAT_EQ(shown->rect.y + shown->rect.height * 0.5f * static_cast<float>(row), p.point.y);
}

INSTANTIATE_TEST_SUITE_P(Anchors, DebugStreamerPlacementTest,
                         ::testing::Values(Placement{0, {5, 5}, TextAnchor::UpperLeft}, Placement{1, {270, 5}, TextAnchor::UpperCenter},
                                           Placement{2, {535, 5}, TextAnchor::UpperRight},
                                           Placement{3, {5, 480}, TextAnchor::MiddleLeft}, Placement{4, {270, 480}, TextAnchor::MiddleCenter},
                                           Placement{5, {535, 480}, TextAnchor::MiddleRight},
                                           Placement{6, {5, 955}, TextAnchor::LowerLeft}, Placement{7, {270, 955}, TextAnchor::LowerCenter},
                                           Placement{8, {535, 955}, TextAnchor::LowerRight}),
                         [](const ::testing::TestParamInfo<Placement>& info) { return "anchor" + std::to_string(info.param.anchorAt); });

TEST_F(DebugStreamerTest, MovesOnTheNextFrameAndIgnoresValuesOutsideTheGrid) {
    say({"x"});
    streamer->anchorAt = 2;
    // At the upper right the larger offset gives x = 540 - 20 = 520 and y = 20.
    streamer->pixelOffset = 20;
    w.runFrames(1);
    EXPECT_FLOAT_EQ(streamer->guiTxt->anchorPoint(540, 960).x, 520);
    EXPECT_FLOAT_EQ(streamer->guiTxt->anchorPoint(540, 960).y, 20);
    // The grid ends at 8, so 9 is the first value past it; position and alignment both stay those
    // of anchor 2.
    streamer->anchorAt = 9;
    w.runFrames(1);
    EXPECT_FLOAT_EQ(streamer->guiTxt->anchorPoint(540, 960).x, 520) << "unchanged";
    EXPECT_EQ(streamer->guiTxt->anchor, TextAnchor::UpperRight);
}

TEST_F(DebugStreamerTest, TextAreaOverTheTopThird) {
    say({"one", "two"});
    const auto hasArea = [&] {
        for (const GuiCommand& c : w.gui())
            if (std::string(c.source) == "textarea" && c.kind == GuiCommandKind::Text) return &c;
        // The cast is needed because a lambda without a stated return type must deduce the same
        // type from every return, and a bare nullptr has a type of its own.
        return static_cast<const GuiCommand*>(nullptr);
    };
    EXPECT_EQ(hasArea(), nullptr);
    streamer->showTextArea = true;
    w.runFrames(1);
    const GuiCommand* area = hasArea();
    ASSERT_NE(area, nullptr);
    // A third of the 960 pixel height is 320.
    EXPECT_EQ(area->rect, (Rect{0, 0, 540, 320}));
    EXPECT_EQ(area->text, "one\ntwo");
    EXPECT_EQ(area->depth, DebugStreamer::kTextAreaDepth);
}

TEST_F(DebugStreamerTest, OneOverlayKeptAcrossLoads) {
    say({"before the load"});
    w->createObject("Second Overlay").addComponent<DebugStreamer>();
    // The surplus overlay is gone after this frame, and the one that remains is the older, not the
    // newcomer.
    w.runFrames(1);
    std::vector<DebugStreamer*> all;
    w->findObjectsOfType(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], streamer);
    w->loadScene(1);
    w.runFrames(2);
    // Confirms that the second scene was really loaded; otherwise finding the old overlay would
    // prove nothing.
    EXPECT_NE(w->find("in b"), nullptr);
    all.clear();
    w->findObjectsOfType(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], streamer);
    ASSERT_NE(shownText(), nullptr) << "the text goes along with the overlay";
    EXPECT_EQ(shownText()->text, "before the load");
}

TEST_F(DebugStreamerTest, DisablingRemovesTheTextAtOnce) {
    say({"x"});
    ASSERT_NE(w->find(DebugStreamer::kTextObjectName), nullptr);
    streamer->setEnabled(false);
    // Looked up before any frame runs, since the text object has to vanish within setEnabled
    // itself.
    EXPECT_EQ(w->find(DebugStreamer::kTextObjectName), nullptr);
    // The drawn commands belong to the last frame, so a new one is needed before the green text
    // can be gone from them.
    w.runFrames(1);
    EXPECT_EQ(shownText(), nullptr);
    streamer->setEnabled(true);
    w.runFrames(1);
    EXPECT_NE(w->find(DebugStreamer::kTextObjectName), nullptr) << "made again by the next frame";
}

TEST_F(DebugStreamerTest, TheRetrievalServiceWritesItsTraceWhenAsked) {
    // No network service in this world: the request ends at once as offline.
    VorlaneWeb::VLWeb& quiet = VorlaneWeb::VLWeb::Instance(w.world());
    // Runs with the debug switch still off. Had it written a line, that line would appear above
    // the traced one in the overlay, and the comparison with a single line would fail.
    quiet.retrieveText("http://127.0.0.1:1/quiet", std::nullopt, 1, 1);
    VorlaneWeb::VLWeb& traced = VorlaneWeb::VLWeb::Instance(w.world());
    traced.printDebug = true;
    traced.retrieveText("http://127.0.0.1:1/traced", std::nullopt, 1, 1);
    w.runFrames(1);
    EXPECT_EQ(streamer->displayText, "VLWEB no network - error: VLWEB ERROR loading page (no network)!");
}

}  // namespace
}  // namespace vx
