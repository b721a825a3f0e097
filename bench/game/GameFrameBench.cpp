// Frame cost of the game scene at steady state with the autopilot playing: logic, physics, UI
// and the GUI pass with the null renderer, and heap allocations: per frame over all frames,
// the share of frames that allocate at all, and per steady frame (one that leaves the number
// of scene objects as it was: the track and the pickups grow by instantiating new objects,
// which allocate by nature).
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
    uint64_t frames = 0, allocations = 0, allocatingFrames = 0, steadyFrames = 0, steadyAllocations = 0;
    for (auto _ : state) {
        const size_t objects = world->objects().size();
        const uint64_t before = allocationCount();
        world->frame();
        const uint64_t made = allocationCount() - before;
        ++frames;
        allocations += made;
        allocatingFrames += made > 0;
        if (world->objects().size() == objects) {
            ++steadyFrames;
            steadyAllocations += made;
        }
    }
    auto ratio = [](uint64_t a, uint64_t b) { return b ? static_cast<double>(a) / static_cast<double>(b) : 0.0; };
    state.counters["allocs_per_frame"] = ratio(allocations, frames);
    state.counters["allocating_frames"] = ratio(allocatingFrames, frames);
    state.counters["allocs_per_steady_frame"] = ratio(steadyAllocations, steadyFrames);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
