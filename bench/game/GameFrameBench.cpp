// Frame cost of the game scene at steady state with the autopilot playing: logic, physics, UI
// and the GUI pass with the null renderer, and heap allocations: per frame over all frames,
// the share of frames that allocate at all, and per steady frame, with the share of frames
// that are steady. A steady frame makes no scene object, leaves their number as it was, has no
// HTTP transfer running, starts no task and writes no settings: the track and the pickups grow
// by instantiating new objects, a request's address, form, reply and error text are made for it
// (a task that will send one, such as a reload of the promotions, makes its form as it starts),
// and saving encodes and writes the settings file, which all allocate by nature.
//
// With VX_TRACE_STEADY_ALLOCATIONS set, every allocation of a steady frame is written to standard
// error with its call stack (addresses as binary+offset: `addr2line -C -f -i -e bench_game OFFSET`).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/frame/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/net/NetSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/systems/StandardSystems.h"
#include "engine/task/TaskScheduler.h"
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
    const vx::HttpClient& http = world->system<vx::NetSystem>()->client();
    const bool trace = std::getenv("VX_TRACE_STEADY_ALLOCATIONS") != nullptr;
    uint64_t frames = 0, allocations = 0, allocatingFrames = 0, steadyFrames = 0, steadyAllocations = 0;
    for (auto _ : state) {
        const size_t objects = world->objects().size();
        // New objects go to the end of the list, so a frame that made any changes the last one.
        const vx::SceneObject* newest = world->objects().back().get();
        const bool transfersBefore = http.activeTransfers() > 0;
        const uint64_t tasks = world->tasks().startedCount(), saves = world->prefs().saveCount();
        const uint64_t before = allocationCount();
        if (trace) startAllocationTrace();
        world->frame();
        if (trace) stopAllocationTrace();
        const uint64_t made = allocationCount() - before;
        ++frames;
        allocations += made;
        allocatingFrames += made > 0;
        if (world->objects().size() == objects && world->objects().back().get() == newest && !transfersBefore &&
            http.activeTransfers() == 0 && world->tasks().startedCount() == tasks && world->prefs().saveCount() == saves) {
            ++steadyFrames;
            steadyAllocations += made;
            if (trace && made > 0) {
                std::fprintf(stderr, "steady frame %llu made %llu allocations\n", static_cast<unsigned long long>(frames),
                             static_cast<unsigned long long>(made));
                printAllocationTrace();
            }
        }
    }
    auto ratio = [](uint64_t a, uint64_t b) { return b ? static_cast<double>(a) / static_cast<double>(b) : 0.0; };
    state.counters["allocs_per_frame"] = ratio(allocations, frames);
    state.counters["allocating_frames"] = ratio(allocatingFrames, frames);
    state.counters["steady_frames"] = ratio(steadyFrames, frames);
    state.counters["allocs_per_steady_frame"] = ratio(steadyAllocations, steadyFrames);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
