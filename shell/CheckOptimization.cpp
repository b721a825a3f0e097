#include "shell/CheckOptimization.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "shell/GlobalVariables.h"
#include "shell/OptimizeScreen.h"

namespace vx {

namespace {

// Takes `megabytes` in blocks of 1 KB, touched so that the system really hands them over, and
// gives them back: a device short of memory shows it in the frames measured next.
void preloadMemory(int32_t megabytes) {
    constexpr size_t kBlock = 1024;
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(static_cast<size_t>(std::max(0, megabytes)) * 1024);
    for (int32_t i = 0; i < megabytes * 1024; ++i) {
        blocks.push_back(std::make_unique<char[]>(kBlock));
        blocks.back()[0] = 1;
    }
}

}  // namespace

void CheckOptimization::start() {
    GlobalVariables* global = GlobalVariables::find(world());
    if (!global || global->global_postpread != "pread" || global->optimizeAppSlow) return;
    if (ActiveMemoryCheck) preloadMemory(preLoadMemoryMB);
    memoryFreed = true;
}

void CheckOptimization::update() {
    GlobalVariables* global = GlobalVariables::find(world());
    if (!memoryFreed || !global || global->optimizeAppSlow) return;
    --passedFrames;
    if (passedFrames > 0 || !doOptimize || checkDone) return;
    if (OptimizeScreen* optimizer = OptimizeScreen::find(world())) optimizer->calculateOptimization();
    checkDone = true;
    world().destroy(world().find(kExplosionObjectName));
    world().destroy(&object());
}

}  // namespace vx
