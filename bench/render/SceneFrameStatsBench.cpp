// What the real scenes submit per frame, through the whole frame with the standard systems and
// the null renderer (which counts the 3D submission): the gallery on its first page and over
// several pages, and the game scene at steady state with the autopilot playing. One iteration
// is one frame; the counters are per-frame means over the measured frames, plus the busiest
// frame's draw calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/gfx/Renderer.h"
#include "engine/systems/StandardSystems.h"
#include "scenes/GalleryScene.h"
#include "scenes/GameScene.h"

namespace vx {
namespace {

// The gallery turns a page every 3 s of game time; the world steps 1/60 s.
constexpr int kGalleryFramesPerPage = 180;

std::unique_ptr<World> sceneWorld(const std::string& name, std::function<void(World&)> build) {
    WorldConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / ("vx-render-bench-" + name);
    config.echoLog = false;
    auto world = std::make_unique<World>(std::move(config));
    addStandardSystems(*world);
    world->setBuildList({{name, std::move(build)}});
    world->loadScene(0);
    return world;
}

void measureFrames(benchmark::State& state, World& world) {
    RenderStats sum;
    int busiest = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        world.frame();
        const RenderStats& frame = world.renderer().frameStats();
        sum += frame;
        busiest = std::max(busiest, frame.drawCalls);
        ++frames;
    }
    const auto perFrame = [frames](double total) { return total / static_cast<double>(frames); };
    state.counters["draw_calls"] = perFrame(sum.drawCalls);
    state.counters["triangles"] = perFrame(static_cast<double>(sum.triangles));
    state.counters["instances"] = perFrame(sum.instances);
    state.counters["draw_calls_max"] = busiest;
}

// Argument: the pages measured, from the first one.
void BM_GalleryFrame(benchmark::State& state) {
    auto world = sceneWorld("gallery", scenes::buildGalleryScene);
    world->runFrames(2);  // the load, then the first frame with the scene
    measureFrames(state, *world);
}
// The first page is measured short of its turn.
BENCHMARK(BM_GalleryFrame)->Name("BM_GalleryFrame/first_page")->Iterations(kGalleryFramesPerPage - 10)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GalleryFrame)->Name("BM_GalleryFrame/pages:8")->Iterations(8 * kGalleryFramesPerPage - 2)
    ->Unit(benchmark::kMicrosecond);

void BM_GameSceneFrame(benchmark::State& state) {
    auto world = sceneWorld("game", [](World& w) { scenes::buildGameScene(w, /*autopilot*/ true); });
    // Past the title, tutorial and countdown and well into a run: pools at their steady size.
    world->runFrames(60 * 60);
    measureFrames(state, *world);
}
BENCHMARK(BM_GameSceneFrame)->Iterations(60 * 20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx
