// Frame cost of the engine core: 300 objects with a small update and 50 GUI calls per frame,
// beside a plain loop over the same data that makes the same output (the bodies' positions
// and the 50 label commands of the display list, field for field), and heap allocations per
// steady frame (counted by replacing the global operator new).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/frame/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/time/Time.h"

namespace {

struct Body {
    vx::Vec3 position, velocity{0.1f, 0, 0.2f};
};

void step(Body& b, float dt) {
    b.position += b.velocity * dt;
    if (b.position.x > 10) b.velocity.x = -std::fabs(b.velocity.x);
    if (b.position.x < -10) b.velocity.x = std::fabs(b.velocity.x);
}

class Mover : public vx::Component {
public:
    Body body;
    void update() override {
        step(body, world().time().deltaTime());
        object().localPosition = body.position;
    }
};

class GuiCaller : public vx::Component {
public:
    void onGui() override {
        vx::Gui& gui = world().gui();
        for (int i = 0; i < 50; ++i) gui.label({10.0f, 10.0f + static_cast<float>(i) * 12, 200, 12}, "score");
    }
};

std::unique_ptr<vx::World> makeWorld() {
    vx::WorldConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "vx-bench-frame";
    config.echoLog = false;
    auto world = std::make_unique<vx::World>(std::move(config));
    for (int i = 0; i < 300; ++i) world->createObject("mover").addComponent<Mover>();
    world->createObject("gui").addComponent<GuiCaller>();
    return world;
}

void BM_EngineFrame(benchmark::State& state) {
    auto world = makeWorld();
    world->runFrames(120);  // warm-up: every buffer at its steady size
    uint64_t before = allocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
        world->frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_EngineFrame);

// The same components called directly, without the frame around them: what the engine's own
// bookkeeping (lifecycle checks, phases, tasks, input, destroys) adds on top of the work.
void BM_DirectCalls(benchmark::State& state) {
    auto world = makeWorld();
    world->runFrames(120);
    std::vector<Mover*> movers;
    world->findObjectsOfType<Mover>(movers);
    GuiCaller* gui = world->findObjectOfType<GuiCaller>();
    for (auto _ : state) {
        for (Mover* m : movers) m->update();
        world->gui().beginPass(world->input(), 540, 960);
        gui->onGui();
        world->gui().endPass();
    }
}
BENCHMARK(BM_DirectCalls);

// What a label call records, written straight into a command: every field the renderer and
// the tests read, with the values the default skin gives.
void writeLabel(vx::GuiCommand& c, uint32_t order, vx::Rect rect, const vx::GuiSkin& skin, vx::Rect screen) {
    const vx::GuiStyle& style = skin.label;
    c.kind = vx::GuiCommandKind::Text;
    c.depth = 0;
    c.order = order;
    c.rect = rect;
    c.matrix = {};
    c.clip = screen;
    c.color = vx::Color::white() * style.textColor;
    c.texture.reset();
    c.uv = {0, 0, 1, 1};
    c.text.assign("score");
    c.fontSize = style.fontSize > 0 ? style.fontSize : skin.defaultFontSize;
    c.alignment = style.alignment;
    c.wordWrap = style.wordWrap;
    c.alphaBlend = true;
    c.source = "label";
}

void writeLabels(std::vector<vx::GuiCommand>& labels, const vx::GuiSkin& skin) {
    for (int i = 0; i < 50; ++i)
        writeLabel(labels[static_cast<size_t>(i)], static_cast<uint32_t>(i), {10.0f, 10.0f + static_cast<float>(i) * 12, 200, 12},
                   skin, {0, 0, 540, 960});
}

bool sameCommand(const vx::GuiCommand& a, const vx::GuiCommand& b) {
    return a.kind == b.kind && a.depth == b.depth && a.order == b.order && a.rect == b.rect && a.matrix == b.matrix &&
           a.clip == b.clip && a.color == b.color && a.texture == b.texture && a.uv == b.uv && a.text == b.text &&
           a.fontSize == b.fontSize && a.alignment == b.alignment && a.wordWrap == b.wordWrap &&
           a.alphaBlend == b.alphaBlend && std::strcmp(a.source, b.source) == 0;
}

// The same work without the engine: a vector of bodies, their positions and the 50 label
// commands. Before timing, its commands are checked against the engine frame's display list,
// so both sides make the same output.
void BM_PlainLoop(benchmark::State& state) {
    const vx::GuiSkin skin;
    std::vector<Body> bodies(300);
    std::vector<vx::Vec3> positions(300);
    std::vector<vx::GuiCommand> labels(50);
    {
        auto world = makeWorld();
        world->runFrames(1);
        const vx::GuiDisplayList& engine = world->gui().displayList();
        writeLabels(labels, skin);
        bool same = engine.size() == labels.size();
        for (size_t i = 0; same && i < labels.size(); ++i) same = sameCommand(engine[i], labels[i]);
        if (!same) {
            state.SkipWithError("the plain loop's label commands differ from the engine's display list");
            return;
        }
    }
    for (auto _ : state) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            step(bodies[i], 1.0f / 60);
            positions[i] = bodies[i].position;
        }
        writeLabels(labels, skin);
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(labels.data());
    }
}
BENCHMARK(BM_PlainLoop);

}  // namespace

BENCHMARK_MAIN();
