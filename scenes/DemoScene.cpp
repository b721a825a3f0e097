/*
 * Fills a root object with a full-screen panel and three child objects that circle on their own.
 * The panel mixes three kinds of work over shared counters: onGui() draws and counts taps, a task
 * started in start() counts seconds, and writeSummary() reports both with a random number drawn in
 * awake().
 */
#include "scenes/DemoScene.h"

#include <array>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/SummaryReporter.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

namespace vx::scenes {

namespace {

// Circles its object around the origin.
class Orbit : public Component {
public:
    float radius = 2, speed = 1, phase = 0;
    void update() override {
        // The position is worked out from the total time, not added up per frame, so frame rate
        // causes no drift. Speed is in radians per second: with radius 2 and t = 0 the object is
        // at (2, 0, 0).
        float t = world().time().time() * speed + phase;
        object().localPosition = {std::cos(t) * radius, 0, std::sin(t) * radius};
    }
};

// The demo's screen: a title, greetings in several scripts, a tap counter and a clock that a
// task moves once a second.
class DemoPanel : public Component, public SummaryReporter {
public:
    int taps = 0;
    int ticks = 0;
    float draw = 0;  // one random draw, so that the summary shows the seed at work

    // Drawn once here, so each summary reports the same number and writing one does not advance
    // the random sequence.
    void awake() override { draw = world().random().value(); }
    std::string summaryKey() const override { return "demo"; }
    void writeSummary(nlohmann::json& out) const override {
        out["taps"] = taps;
        out["ticks"] = ticks;
        out["randomDraw"] = draw;
    }

    void start() override { startTask(tick()); }

    void onGui() override {
        Gui& gui = world().gui();
        float w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
        gui.depth = 10;
        gui.box({0, 0, w, h});
        // A copy of the skin's style, so the changes below stay out of the shared skin.
        GuiStyle title = gui.skin.label;
        title.alignment = TextAnchor::UpperCenter;
        // Sizes follow the screen height: 1920 gives a title of 80.
        title.fontSize = static_cast<int>(h / 24);
        gui.label({0, h * 0.04f, w, h * 0.08f}, "Vantorix engine demo", title);

        static constexpr std::array<const char*, 8> kGreetings = {
            "Hello, runner!", "Привет, бегун!", "Γεια σου, δρομέα!", "שלום, רץ!",
            "مرحبا أيها العداء", "สวัสดี นักวิ่ง", "नमस्ते, धावक!", "こんにちは、ランナー！"};
        GuiStyle line = gui.skin.label;
        line.alignment = TextAnchor::MiddleCenter;
        line.fontSize = static_cast<int>(h / 34);
        // Eight lines in steps of 0.055 put the last at 0.16 + 7 * 0.055 = 0.545 of the height,
        // ending at 0.595, clear of the button at 0.66.
        float y = h * 0.16f;
        for (const char* g : kGreetings) {
            gui.label({0, y, w, h * 0.05f}, g, line);
            y += h * 0.055f;
        }

        gui.depth = 0;
        Rect button{w * 0.2f, h * 0.66f, w * 0.6f, h * 0.09f};
        GuiStyle big = gui.skin.button;
        big.fontSize = static_cast<int>(h / 30);
        // Counted before the text below is made, so that text already includes the tap.
        if (gui.button(button, "Tap me", big)) ++taps;
        text_ = "Taps: " + std::to_string(taps) + "   Seconds: " + std::to_string(ticks);
        gui.label({0, h * 0.78f, w, h * 0.05f}, text_, line);
    }

private:
    Task tick() {
        for (;;) {
            // Each wait hands control back to the engine; without it this endless loop would never
            // return.
            co_await seconds(1.0);
            ++ticks;
        }
    }
    std::string text_;
};

}  // namespace

void buildDemoScene(World& world) {
    SceneObject& root = world.createObject("Demo");
    root.addComponent<DemoPanel>();
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = world.createObject("Orbiter " + std::to_string(i), &root);
        Orbit& orbit = o.addComponent<Orbit>();
        // Phases 0, 2.1 and 4.2 radians start the three about a third of a circle apart; speeds of
        // 0.5, 0.75 and 1 then change the gaps.
        orbit.phase = static_cast<float>(i) * 2.1f;
        orbit.speed = 0.5f + static_cast<float>(i) * 0.25f;
    }
}

}  // namespace vx::scenes
