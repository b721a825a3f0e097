/*
 * Builds a World inside a temporary directory and drives it from test code, one frame at a time.
 * Time advances by the chosen step per frame, so the run methods turn seconds into frame counts or
 * compare against the world's own clock. The input helpers feed events in GUI positions and the
 * search helpers read the display list, so a test typically sends input, runs frames and then
 * looks at the result.
 */
#include "tests/support/TestWorld.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/gfx/Texture.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/systems/StandardSystems.h"
#include "engine/time/Time.h"

namespace vx::test {

TestWorld::TestWorld(TestWorldOptions options) : options_(options) { make(); }

void TestWorld::make() {
    // The old world is destroyed before its successor is built, so the two never use the same
    // directory at once. References into the old world are invalid from here on.
    world_.reset();
    WorldConfig config;
    config.dataDir = dir_.path() / "data";
    config.assetsDir = dir_.path() / "assets";
    config.seed = options_.seed;
    config.screenWidth = options_.screenWidth;
    config.screenHeight = options_.screenHeight;
    config.echoLog = options_.echoLog;
    config.clock = std::make_unique<FixedStepClock>(options_.step);
    world_ = std::make_unique<World>(std::move(config));
    if (options_.standardSystems) addStandardSystems(*world_);
}

void TestWorld::restart() { make(); }

void TestWorld::runFor(double seconds) {
    // Rounds up to whole frames. The small subtraction absorbs floating-point error: 4.9 s at 1/60
    // s stays 294 frames even if the quotient comes out a hair above 294.
    int frames = static_cast<int>(std::ceil(seconds / options_.step - 1e-9));
    runFrames(frames);
}

bool TestWorld::runUntil(const std::function<bool()>& done, double limitSeconds) {
    // A limit of zero runs no frame and returns false without asking the predicate, even if it
    // already holds.
    int frames = static_cast<int>(std::ceil(limitSeconds / options_.step));
    for (int i = 0; i < frames; ++i) {
        world_->frame();
        if (done()) return true;
    }
    return false;
}

bool TestWorld::runPacedUntil(const std::function<bool()>& done, double limitSeconds) {
    using namespace std::chrono;
    const double start = world_->time().realtimeAsDouble();
    // The wall-clock moment at which the world's clock would have read zero. If the world stands
    // at 3 s, origin is 3 s ago, and a frame that ends at 3.5 s may not run until half a second
    // from now.
    const auto origin = steady_clock::now() - duration_cast<steady_clock::duration>(duration<double>(start));
    while (world_->time().realtimeAsDouble() < start + limitSeconds) {
        const double next = world_->time().realtimeAsDouble() + options_.step;
        // When frames have taken longer than their step, this moment is already past and the call
        // returns at once, so the world catches up.
        std::this_thread::sleep_until(origin + duration_cast<steady_clock::duration>(duration<double>(next)));
        world_->frame();
        if (done()) return true;
    }
    return false;
}

// The screen as it is now: a test may have turned it since the world was made.
Vec2 TestWorld::toTouch(Vec2 gui) const { return {gui.x, static_cast<float>(world_->platform().screenHeight) - gui.y}; }

// Touch input counts y from the bottom edge, so toTouch flips it: on a screen 960 high, GUI y 100
// becomes 860.
void TestWorld::touchDown(Vec2 gui, int finger) { world_->input().pointerDown(finger, toTouch(gui)); }
void TestWorld::touchMove(Vec2 gui, int finger) { world_->input().pointerMove(finger, toTouch(gui)); }
void TestWorld::touchUp(Vec2 gui, int finger) { world_->input().pointerUp(finger, toTouch(gui)); }

void TestWorld::tap(Vec2 gui) {
    touchDown(gui);
    // The frame in between lets the world see the finger down before it is lifted.
    runFrames(1);
    touchUp(gui);
    runFrames(1);
}

void TestWorld::swipe(Vec2 from, Vec2 to, int frames) {
    touchDown(from);
    runFrames(1);
    for (int i = 1; i <= frames; ++i) {
        // Runs from 1/frames to exactly 1, so the last move lands on the end point: four frames
        // give 0.25, 0.5, 0.75 and 1. With zero frames the loop is skipped and the finger just
        // lifts at the end point.
        float t = static_cast<float>(i) / static_cast<float>(frames);
        touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        runFrames(1);
    }
    touchUp(to);
    runFrames(1);
}

void TestWorld::pressKey(Key key) {
    // Both events arrive without a frame between them; the caller runs the frame that handles
    // them.
    world_->input().keyDown(key);
    world_->input().keyUp(key);
}

// The pointers refer to the world's own display list and are good only while that list is
// unchanged, so use them before running more frames.
std::vector<const GuiCommand*> TestWorld::guiTexts(std::string_view fragment) const {
    std::vector<const GuiCommand*> out;
    for (const GuiCommand& c : gui())
        if (c.kind == GuiCommandKind::Text && c.text.find(fragment) != std::string::npos) out.push_back(&c);
    return out;
}

std::vector<const GuiCommand*> TestWorld::guiTextures(const Texture* texture) const {
    std::vector<const GuiCommand*> out;
    for (const GuiCommand& c : gui())
        if (c.kind == GuiCommandKind::Texture && c.texture.get() == texture) out.push_back(&c);
    return out;
}

}  // namespace vx::test
