/*
 * Checks how queued pointer and key events turn into per-frame state, and how text scripts feed
 * and record them. beginFrame() applies what was queued, and holds back a release that came with
 * its press so that each shows in a frame of its own. InputScript parses timed lines, feed()
 * passes the due ones to an Input, and takePauses() hands out pause lines separately.
 * InputRecorder writes the same text format, so a recording can be parsed and fed again.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace vx {
namespace {

TEST(Input, TapShowsBeganThenEndedEvenWhenQueuedTogether) {
    Input in;
    in.pointerDown(0, {10, 20});
    in.pointerUp(0, {12, 20});
    in.beginFrame(1.0f / 60);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    in.beginFrame(1.0f / 60);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    // The release carries its own position, so the movement from 10 to 12 shows up in the frame
    // that ends the touch.
    EXPECT_EQ(in.getTouch(0).deltaPosition, (Vec2{2, 0}));
    in.beginFrame(1.0f / 60);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, HeldFingerIsStationaryThenMoved) {
    Input in;
    in.pointerDown(0, {0, 0});
    in.beginFrame(0.016f);
    in.beginFrame(0.016f);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
    in.pointerMove(0, {5, 5});
    in.beginFrame(0.016f);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.getTouch(0).position, (Vec2{5, 5}));
}

TEST(Input, FingersThatBeginOnANativeViewStayItsForTheirWholeLife) {
    Input in;
    in.setNativeRegions({{0, 0, 100, 50}});
    in.pointerDown(0, {10, 10});
    in.pointerDown(1, {10, 80});
    // Ownership is settled where the finger goes down: finger 0 at y = 10 lies in the view, finger
    // 1 at y = 80 is below its edge at 50.
    in.beginFrame(0.016f);
    ASSERT_EQ(in.nativeTouches().size(), 1u);
    EXPECT_EQ(in.nativeTouches()[0].fingerId, 0);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).fingerId, 1);

    // Moving off the view, or the view going away, hands nothing over.
    in.setNativeRegions({});
    in.pointerMove(0, {10, 200});
    in.pointerMove(1, {10, 20});
    in.beginFrame(0.016f);
    ASSERT_EQ(in.nativeTouches().size(), 1u);
    EXPECT_EQ(in.nativeTouches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.nativeTouches()[0].position, (Vec2{10, 200}));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).fingerId, 1);

    in.pointerUp(0, {10, 200});
    in.beginFrame(0.016f);
    EXPECT_EQ(in.nativeTouches()[0].phase, TouchPhase::Ended);
    in.beginFrame(0.016f);
    EXPECT_TRUE(in.nativeTouches().empty());

    // The same finger down again off any view is the app's.
    in.pointerDown(0, {10, 10});
    in.beginFrame(0.016f);
    EXPECT_TRUE(in.nativeTouches().empty());
    // Finger 1 was never lifted, so it counts beside the new finger 0.
    EXPECT_EQ(in.touchCount(), 2);
}

TEST(Input, KeysDownHeldUp) {
    Input in;
    in.keyDown(Key::Space);
    in.keyUp(Key::Space);
    in.beginFrame(0.016f);
    EXPECT_TRUE(in.getKeyDown(Key::Space));
    EXPECT_TRUE(in.getKey(Key::Space));
    EXPECT_FALSE(in.getKeyUp(Key::Space));
    in.beginFrame(0.016f);
    EXPECT_FALSE(in.getKeyDown(Key::Space));
    EXPECT_TRUE(in.getKeyUp(Key::Space));
    EXPECT_FALSE(in.getKey(Key::Space));
}

TEST(InputScript, ParsesEveryCommandAndFeedsByTime) {
    InputScriptError err;
    auto s = InputScript::parse("# demo\n"
                                "0.5 tap 10 20\n"
                                "1 swipe 0 0 0 100 0.2\n"
                                "\n"
                                "2 key space\n"
                                "3 tilt 0.5 0 -1   # steer\n"
                                "4 down 1 2 3\n",
                                &err);
    ASSERT_TRUE(s.has_value()) << err.message;
    // In script order: 2 for the tap, 7 for the swipe, 2 for the key and 1 each for tilt and down.
    // Comments and blank lines add none.
    EXPECT_EQ(s->events().size(), 2u + 7u + 2u + 1u + 1u);
    Input in;
    s->feed(in, 0.49, 960);
    in.beginFrame(0.016f);
    EXPECT_EQ(in.touchCount(), 0);
    s->feed(in, 0.5, 960);
    in.beginFrame(0.016f);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).position, (Vec2{10, 940}));  // top-left script space to touch space
    s->feed(in, 10, 960);
    EXPECT_TRUE(s->finished());
}

TEST(InputScript, PauseLinesComeDueInTimeOrderApartFromTheInput) {
    InputScriptError err;
    auto s = InputScript::parse("2 pause\n2.5 key space\n3 resume\n", &err);
    ASSERT_TRUE(s.has_value()) << err.message;
    // The two events are the press and release of the key. Pauses are not among them, so feed()
    // and takePauses() both have to run before the script is finished.
    EXPECT_EQ(s->events().size(), 2u);
    EXPECT_TRUE(s->takePauses(1.99).empty());
    EXPECT_EQ(s->takePauses(2.0), std::vector<bool>{true});
    EXPECT_FALSE(s->finished());
    // Each call hands out only what came due since the last one: true for a pause, false for a
    // resume.
    EXPECT_EQ(s->takePauses(5.0), std::vector<bool>{false});
    EXPECT_TRUE(s->takePauses(6.0).empty());
    Input in;
    s->feed(in, 5.0, 960);
    EXPECT_TRUE(s->finished());
}

TEST(InputScript, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* fragment;
    };
    std::vector<Case> cases = {
        {"0 tap 1\n", 1, "arguments"},
        {"# fine\n1 jump 1 2\n", 2, "unknown command"},
        {"x tap 1 2\n", 1, "not a number"},
        {"1 key nosuchkey\n", 1, "unknown key"},
        {"1 tap 1 2\n2 swipe 0 0 1 1 0\n", 2, "positive"},
        {"-1 tap 1 2\n", 1, "negative"},
        {"1.0 tap 1 2\n# a note\n2.5 key space\n2.0 tap 3 4\n", 4,
         "time 2.0 comes before 2.5 on line 3: lines must be in time order"},
        {"1 pause\n2 resume now\n", 2, "arguments"},
    };
    for (const Case& c : cases) {
        InputScriptError err;
        EXPECT_FALSE(InputScript::parse(c.text, &err).has_value()) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text;
        EXPECT_NE(err.message.find(c.fragment), std::string::npos) << c.text << " -> " << err.message;
    }
}

TEST(InputScript, RecordingReplaysToTheSameEvents) {
    Input live;
    std::FILE* f = std::tmpfile();
    InputRecorder rec(f);
    live.pointerDown(0, {100, 800});
    live.beginFrame(0.016f);
    // Recorded after beginFrame(), with the same height of 960 that the replay uses, so the flip
    // between touch and script space cancels out: y 800 becomes 160 from the top and is read back
    // as 800.
    rec.record(live, 0.25, 960);
    live.pointerMove(0, {100, 700});
    live.keyDown(Key::LeftArrow);
    live.beginFrame(0.016f);
    rec.record(live, 0.5, 960);
    // The stream was last written to, and C requires a reposition before it is read.
    std::rewind(f);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, f)) text += buf;
    std::fclose(f);
    InputScriptError err;
    auto s = InputScript::parse(text, &err);
    ASSERT_TRUE(s.has_value()) << err.message;
    Input replay;
    s->feed(replay, 0.25, 960);
    replay.beginFrame(0.016f);
    s->feed(replay, 0.5, 960);
    replay.beginFrame(0.016f);
    ASSERT_EQ(replay.touchCount(), 1);
    EXPECT_EQ(replay.getTouch(0).position, (Vec2{100, 700}));
    EXPECT_TRUE(replay.getKeyDown(Key::LeftArrow));
}

}  // namespace
}  // namespace vx
