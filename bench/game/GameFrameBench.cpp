// Frame cost of the game scene at steady state with the autopilot playing: logic, physics, UI
// and the GUI pass with the null renderer, and heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/frame/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/systems/StandardSystems.h"
#include "scenes/GameScene.h"

namespace {

std::unique_ptr<vx::World> makeGame() {
    vx::WorldConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "vx-bench-game";
    config.echoLog = false;
    auto world = std::make_unique<vx::World>(std::move(config));
    vx::addStandardSystems(*world);
    world->setBuildList({{"game", [](vx::World& w) { vx::scenes::buildGameScene(w, true); }}});
    world->loadScene(0);
    // Past the title, tutorial and countdown, and a few runs of warm-up: every pool and buffer
    // at its steady size.
    world->runFrames(60 * 120);
    return world;
}

void BM_GameFrame(benchmark::State& state) {
    auto world = makeGame();
    uint64_t before = allocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
        world->frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
