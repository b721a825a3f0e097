// The frames of a background load of the game scene: a small scene runs while the game scene
// loads with its activation held back (as the start scene's optimiser does), then the load is
// allowed to finish. Prints the longest frame while loading beside the median idle frame, the
// activation frame and the game's first frame, over several loads.
//
//   build/bench/frame/bench_scene_load [loads] [budget-ms]
//
// budget-ms is the world's per-frame load budget in real time (the windowed app's 4 ms); 0
// (the default) builds one step a frame, as fixed-step runs do.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneTypes.h"
#include "engine/systems/StandardSystems.h"
#include "engine/time/Time.h"
#include "scenes/BuildList.h"

namespace {

using Clock = std::chrono::steady_clock;

struct LoadFrames {
    double idleMedianMs = 0;   // the small scene alone
    double loadingMaxMs = 0;   // from the request until the held scene is ready
    int loadingFrames = 0;
    double activationMs = 0;   // the frame that switches scenes
    double firstGameMs = 0;    // the frame after: the game's start()
};

double frameMs(vx::World& world) {
    auto start = Clock::now();
    world.frame();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

LoadFrames measureLoad(const std::filesystem::path& dataDir, double budgetMs) {
    vx::WorldConfig config;
    config.dataDir = dataDir;
    config.assetsDir = VX_BUILD_DIR "/assets";
    config.echoLog = false;
    config.clock = std::make_unique<vx::RealClock>();
    config.sceneLoadBudget = {budgetMs / 1000.0, 1};
    vx::World world(std::move(config));
    vx::addStandardSystems(world);
    vx::BuildList list = vx::scenes::makeBuildList({true});
    list.insert(list.begin(), {"idle", [](vx::World& w) { w.createObject("Main Camera").addComponent<vx::Camera>(); }});
    world.setBuildList(list);
    world.loadScene(0);
    world.runFrames(2);

    LoadFrames out;
    std::vector<double> idle;
    for (int i = 0; i < 30; ++i) idle.push_back(frameMs(world));
    std::sort(idle.begin(), idle.end());
    out.idleMedianMs = idle[idle.size() / 2];

    vx::AsyncOperationPtr op = world.loadSceneAsync(world.buildIndexOf("game"));
    op->allowSceneActivation = false;
    while (op->progress() < 0.9f && out.loadingFrames < 100000) {
        out.loadingMaxMs = std::max(out.loadingMaxMs, frameMs(world));
        ++out.loadingFrames;
    }
    op->allowSceneActivation = true;
    out.activationMs = frameMs(world);
    while (!op->isDone()) out.activationMs = std::max(out.activationMs, frameMs(world));
    out.firstGameMs = frameMs(world);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int loads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    double budgetMs = argc > 2 ? std::max(0.0, std::atof(argv[2])) : 0.0;
    if (budgetMs > 0) std::printf("budget %.1f ms a frame\n", budgetMs);
    else std::printf("budget one build step a frame\n");
    auto dataDir = std::filesystem::temp_directory_path() / "vx-bench-scene-load";
    std::printf("%-5s %10s %12s %8s %12s %12s\n", "load", "idle ms", "loading max", "frames", "activation", "first game");
    std::vector<double> worst;
    for (int i = 0; i < loads; ++i) {
        std::filesystem::remove_all(dataDir);
        LoadFrames f = measureLoad(dataDir, budgetMs);
        std::printf("%-5d %10.2f %12.2f %8d %12.2f %12.2f\n", i + 1, f.idleMedianMs, f.loadingMaxMs, f.loadingFrames,
                    f.activationMs, f.firstGameMs);
        worst.push_back(std::max(f.loadingMaxMs, f.activationMs));
    }
    std::sort(worst.begin(), worst.end());
    std::printf("longest frame of the load (loading or activation), ms: min %.2f median %.2f max %.2f\n", worst.front(),
                worst[worst.size() / 2], worst.back());
    std::filesystem::remove_all(dataDir);
    return 0;
}
