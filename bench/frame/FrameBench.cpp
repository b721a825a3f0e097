// Frame cost of the engine core: 300 objects with a small update and 50 GUI calls per frame,
// beside a plain loop over the same data, and heap allocations per steady frame (counted by
// replacing the global operator new).
#include <benchmark/benchmark.h>

#include <cmath>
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

// The same work without the engine: a vector of bodies and 50 label records.
void BM_PlainLoop(benchmark::State& state) {
    std::vector<Body> bodies(300);
    std::vector<vx::Vec3> positions(300);
    std::vector<vx::GuiCommand> labels(50);
    for (auto _ : state) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            step(bodies[i], 1.0f / 60);
            positions[i] = bodies[i].position;
        }
        for (int i = 0; i < 50; ++i) {
            vx::GuiCommand& c = labels[static_cast<size_t>(i)];
            c.kind = vx::GuiCommandKind::Text;
            c.rect = {10.0f, 10.0f + static_cast<float>(i) * 12, 200, 12};
            c.text.assign("score");
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(labels.data());
    }
}
BENCHMARK(BM_PlainLoop);

}  // namespace

BENCHMARK_MAIN();
