/*
 * Turns a frame-time sample into a level, a divider and a reduced screen size, then changes the
 * resolution in a task that also releases a held scene load. calculateOptimization fills
 * calculatedWidth and calculatedHeight; LoadLevelAndOptimize reads them and goes through noNetwork
 * to measure when both are still zero. The async operation is shared by the whole run, while the
 * slow flag and the sizes pass between scenes through GlobalVariables, where awake picks them up.
 * onGui draws the turning picture between the moments showOptimize and RemoveGUI are set.
 */
#include "shell/OptimizeScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "shell/About.h"
#include "shell/GlobalVariables.h"
#include "shell/OptimizerReport.h"
#include "shell/RunState.h"
#include "shell/SceneLoadReport.h"
#include "shell/StartSceneHandOver.h"
#include "shell/loadingActivityIndicator.h"

namespace vx {

namespace {

// Kept outside the component because a later scene's optimiser must still see that a load was
// started.
struct OptimizerClassState {
    AsyncOperationPtr async;
};

// Loads start at normal background priority (raised from low as soon as they are started).
constexpr int kNormalPriority = 0;

constexpr const char* kTrace = "----------> calculateOptimization: ";

bool restoresNativeSize(std::string_view scene) { return scene == "PrePostAd" || scene == "VideoAd"; }

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

std::string qualityName(const Platform& platform) {
    const std::vector<std::string> names = platform.qualityNames();
    // A negative level turns into a huge size_t, so the one bound check below catches it too and
    // gives an empty name.
    const auto index = static_cast<size_t>(platform.qualityLevel());
    return index < names.size() ? names[index] : std::string();
}

}  // namespace

OptimizeScreen* OptimizeScreen::find(World& world) {
    SceneObject* object = world.find(kObjectName);
    return object ? object->getComponent<OptimizeScreen>() : nullptr;
}

AsyncOperationPtr& OptimizeScreen::async(World& world) { return runState<OptimizerClassState>(world).async; }

// The order matters: chooseLevel numbers the entries from 1 by their position. The values are the
// ones usePlatformProfile left in the general fields.
std::array<OptimizeScreen::LevelSetting, 4> OptimizeScreen::levels() const {
    return {{{activateLevel1, level1DeltaTime, level1ResolutionDivider, testSlowVersionLevel1},
             {activateLevel2, level2DeltaTime, level2ResolutionDivider, testSlowVersionLevel2},
             {activateLevel3, level3DeltaTime, level3ResolutionDivider, testSlowVersionLevel3},
             {activateLevel4, level4DeltaTime, level4ResolutionDivider, testSlowVersionLevel4}}};
}

bool OptimizeScreen::anyTestSwitch() const {
    return testSlowVersionLevel1 || testSlowVersionLevel2 || testSlowVersionLevel3 || testSlowVersionLevel4;
}

bool OptimizeScreen::anyLevelActive() const { return activateLevel1 || activateLevel2 || activateLevel3 || activateLevel4; }

// The comparison is strict, so a frame time equal to a threshold is not slow. chooseLevel uses the
// same test, so true here means it finds a level of at least 1.
bool OptimizeScreen::exceedsActiveLevel(float frameTime) const {
    for (const LevelSetting& l : levels())
        if (l.active && frameTime > l.threshold) return true;
    return false;
}

// Later matches overwrite earlier ones, so the highest matching number wins. A test switch matches
// at any frame time, even for a level that is not active. With the general defaults 0.055 s passes
// 0.04 and 0.05 and gives level 2, divider 2; with testSlowVersionLevel4 on it gives level 4,
// divider 2.5.
OptimizeScreen::LevelChoice OptimizeScreen::chooseLevel(float frameTime) const {
    LevelChoice choice;
    int n = 0;
    for (const LevelSetting& l : levels()) {
        ++n;
        if ((l.active && frameTime > l.threshold) || l.test) choice = {n, l.divider};
    }
    return choice;
}

void OptimizeScreen::trace(const std::string& text) {
    if (debugShowSpeed) world().log().log(text);
}

// Copies the platform's own values over the general fields, so the rest of the class reads one set
// only. Platforms other than these two keep the general values. At 0.045 s the defaults give
// divider 1.1 on iOS instead of 1.5.
void OptimizeScreen::usePlatformProfile() {
    const RuntimePlatform platform = world().platform().runtimePlatform;
    if (platform == RuntimePlatform::IPhonePlayer) {
        level1DeltaTime = level1DeltaTime_IOS, level2DeltaTime = level2DeltaTime_IOS;
        level3DeltaTime = level3DeltaTime_IOS, level4DeltaTime = level4DeltaTime_IOS;
        level1ResolutionDivider = level1ResolutionDivider_IOS, level2ResolutionDivider = level2ResolutionDivider_IOS;
        level3ResolutionDivider = level3ResolutionDivider_IOS, level4ResolutionDivider = level4ResolutionDivider_IOS;
    } else if (isWindowsStorePlayer(platform)) {
        level1DeltaTime = level1DeltaTime_WP8, level2DeltaTime = level2DeltaTime_WP8;
        level3DeltaTime = level3DeltaTime_WP8, level4DeltaTime = level4DeltaTime_WP8;
        level1ResolutionDivider = level1ResolutionDivider_WP8, level2ResolutionDivider = level2ResolutionDivider_WP8;
        level3ResolutionDivider = level3ResolutionDivider_WP8, level4ResolutionDivider = level4ResolutionDivider_WP8;
    }
}

void OptimizeScreen::awake() {
    const Platform& platform = world().platform();
    GUIwidth = static_cast<float>(platform.screenWidth);
    GUIheight = static_cast<float>(platform.screenHeight);
    // Must come before the early returns below, because a measurement later in this scene uses
    // these thresholds.
    usePlatformProfile();
    GlobalVariables* global = GlobalVariables::find(world());
    if (global) optimizeAppSlow = global->optimizeAppSlow;
    if (!optimizeAppSlow) return;
    if (restoresNativeSize(world().activeScene().name) || resetToOriginalResolution) {
        if (!global) return;
        myOriginalWidth = global->optimizeOriginalWidth;
        myOriginalHeight = global->optimizeOriginalHeight;
        // A native size never stored (the resolution was never changed) is nothing to go back to.
        if (myOriginalWidth <= 0 || myOriginalHeight <= 0) return;
        // One differing side is enough to go back. doNotSave is true here, so the reduced size
        // stays in GlobalVariables for the scenes that follow.
        if (platform.screenWidth != myOriginalWidth || platform.screenHeight != myOriginalHeight)
            startTask(sceneAfterWait(myOriginalWidth, myOriginalHeight, true, false, AfterResize::Release));
        return;
    }
    if (!global) return;
    const int w = global->newResolutionWidth, h = global->newResolutionHeight;
    // A stored size of 0 means that no reduced size was saved yet, and the screen is left as it
    // is.
    if (w > 0 && h > 0 && platform.screenWidth != w && platform.screenHeight != h)
        startTask(sceneAfterWait(w, h, false, false, AfterResize::Release));
}

void OptimizeScreen::calculateOptimization() {
    const Platform& platform = world().platform();
    const Time& time = world().time();
    const DeviceInfo& device = platform.device;
    trace(std::string(kTrace) + "graphics memory " + std::to_string(device.graphicsMemorySize));
    trace(std::string(kTrace) + "graphics multi-threaded " + (device.graphicsMultiThreaded ? "True" : "False"));
    trace(std::string(kTrace) + "processor count " + std::to_string(device.processorCount));
    trace(std::string(kTrace) + "system memory " + std::to_string(device.systemMemorySize));
    trace(std::string(kTrace) + "processor type " + device.processorType);
    trace(std::string(kTrace) + "smooth delta time " + shortestText(time.smoothDeltaTime()) + " delta time " +
          shortestText(time.deltaTime()));

    // The smoothed time can still be zero, and then the last frame's time stands in for it.
    const float dt = time.smoothDeltaTime() != 0 ? time.smoothDeltaTime() : time.deltaTime();
    const bool slowNow = (!optimizeAppSlow && exceedsActiveLevel(dt)) || anyTestSwitch();
    LevelChoice choice;
    if (slowNow) {
        if (anyTestSwitch()) world().log().warning("testSlowVersion is still active for test in Optimize Screen Resolution!!!!");
        // The first slow verdict alone picks a level. Doing it again could divide a screen size
        // that is already reduced. For a device already marked slow, choice stays at level 0,
        // divider 1.
        if (!optimizeAppSlow) {
            optimizeAppSlow = true;
            if (GlobalVariables* global = GlobalVariables::find(world())) global->optimizeAppSlow = true;
            choice = chooseLevel(dt);
            trace(std::string(kTrace) + "I'm using Level " + std::to_string(choice.level) + " and the divider is " +
                  shortestText(choice.divider) + " <----------");
            // The cast cuts off the fraction: 1920x1080 with divider 1.5 becomes 1280x720, and
            // with 1.1 it becomes 1745x981. The dividers must be above zero.
            calculatedWidth = static_cast<int32_t>(static_cast<float>(platform.screenWidth) / choice.divider);
            calculatedHeight = static_cast<int32_t>(static_cast<float>(platform.screenHeight) / choice.divider);
        }
        optimizeAppSlow = true;
    }
    const RuntimePlatform runtime = platform.runtimePlatform;
    if (runtime == RuntimePlatform::Android || runtime == RuntimePlatform::WindowsEditor) applyQualityByProcessors();
    const bool reduced = calculatedWidth > 0 && calculatedHeight > 0;
    // The resolution has not changed yet at this point, so the planned size is recorded when there
    // is one, otherwise the current one.
    recordVerdict(choice, reduced ? calculatedWidth : platform.screenWidth, reduced ? calculatedHeight : platform.screenHeight);
    // The preload comes last. In a scene without a conductor nothing is preloaded, and async stays
    // as it was.
    if (StartSceneHandOver* conductor = StartSceneHandOver::find(world())) LoadLevel(conductor->nextLevel);
}

// With all three switches on and the default limits, 2 processors pick low, 3 or 4 middle, and 5
// or more high. With the low switch off, 2 processors fall through to middle. High also needs the
// low or the middle switch on.
void OptimizeScreen::applyQualityByProcessors() {
    Platform& platform = world().platform();
    const int p = platform.device.processorCount;
    const std::string* name = nullptr;
    const char* which = "";
    if (p <= androidLowProcessors && androidLowActive) {
        name = &androidLowQualitySettingName, which = "Optimizer: level low ";
    } else if (p <= androidMiddleProcessors && androidMiddleActive) {
        name = &androidMiddleQualitySettingName, which = "Optimizer: level middle ";
    } else if (p > androidMiddleProcessors && androidHighActive &&
               (androidMiddleActive || (androidLowActive && !androidMiddleActive))) {
        name = &androidHighQualitySettingName, which = "Optimizer: level high ";
    }
    if (!name) return;
    const std::vector<std::string> names = platform.qualityNames();
    // The search has no early exit, so the last of several equal names wins. A name the platform
    // does not list leaves the quality unchanged.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != *name) continue;
        platform.setQualityLevel(static_cast<int>(i), true);
        trace(which + std::to_string(i));
    }
}

// The quality name is read at the time of the call, which is why calculateOptimization applies the
// processor rule first.
void OptimizeScreen::recordVerdict(LevelChoice choice, int32_t width, int32_t height) {
    OptimizerReport::of(world()).record({optimizeAppSlow, choice.level, choice.divider, width, height,
                                         qualityName(world().platform())});
}

// Held and plain loads both start here, so SceneLoadReport gets each of them. Build index 0 cannot
// be asked for by number, since 0 stands for the active scene.
AsyncOperationPtr OptimizeScreen::startLoad(int32_t level) {
    const int index = level > 0 ? level : world().buildIndexOf(world().activeScene().name);
    AsyncOperationPtr operation = SceneLoadReport::of(world()).loadAsync(index);
    operation->priority = kNormalPriority;
    return operation;
}

// Activation is held back before the operation is shared through async. The scene then waits until
// sceneAfterWait allows it.
void OptimizeScreen::startHeldLoad() {
    AsyncOperationPtr operation = startLoad(levelNumber);
    operation->allowSceneActivation = false;
    async(world()) = std::move(operation);
}

// The operation is not put into async and its activation is not held, so the scene opens without a
// release. isloading stops a second call from starting another load.
void OptimizeScreen::startPlainLoad() {
    if (isloading) return;
    isloading = true;
    startLoad(levelNumber);
}

// A finished operation has already opened its scene, so releasing it again would open nothing.
// False as well when no load was started.
bool OptimizeScreen::loadConsumed() const {
    const AsyncOperationPtr& operation = async(world());
    return operation && operation->isDone();
}

void OptimizeScreen::LoadLevel(int32_t level) {
    // Stored even when the call returns early: a later fresh load uses the newest number, while a
    // held load keeps the scene it was started with.
    levelNumber = level;
    if (async(world()) || isloading) return;
    startHeldLoad();
}

void OptimizeScreen::LoadLevelAndOptimize(int32_t level) {
    if (const AsyncOperationPtr& operation = async(world())) operation->priority = kNormalPriority;
    levelNumber = level;
    const Platform& platform = world().platform();
    // Both zero means this component has no reduced size yet, so one saved by an earlier scene is
    // tried first.
    if (calculatedWidth == 0 && calculatedHeight == 0) {
        GlobalVariables* global = GlobalVariables::find(world());
        if (global && global->newResolutionWidth != platform.screenWidth && global->newResolutionHeight != platform.screenHeight) {
            calculatedWidth = global->newResolutionWidth;
            calculatedHeight = global->newResolutionHeight;
        }
        // A size that was never saved is 0 and passes the comparison above, so the result has to
        // be tested again before measuring.
        if (calculatedWidth == 0 && calculatedHeight == 0) {
            LoadLevelAndOptimizeNoNetwork(levelNumber);
            return;
        }
    }
    int32_t width = calculatedWidth, height = calculatedHeight;
    // A held load still needs its release, so the task then runs with the current screen size.
    // Without one a plain load is enough.
    if (width <= 0 || height <= 0) {
        if (!async(world())) {
            startPlainLoad();
            return;
        }
        width = platform.screenWidth;
        height = platform.screenHeight;
    }
    StartSceneAfterWait(width, height, false);
}

// loadConsumed is sampled at the call and not after the waits, so a load that finishes while the
// task runs does not lead to a second one.
void OptimizeScreen::StartSceneAfterWait(int32_t width, int32_t height, bool doNotSave) {
    startTask(sceneAfterWait(width, height, doNotSave, true, loadConsumed() ? AfterResize::ReleaseOrLoad : AfterResize::Release));
}

void OptimizeScreen::LoadLevelAndOptimizeNoNetwork(int32_t level) { startTask(noNetwork(level, loadConsumed())); }

// Each co_await gives the frame back to the engine, so other calls can change async and isloading
// in between. The order is: start a load if needed, save the sizes, take the picture away, change
// the resolution, open the scene.
Task OptimizeScreen::sceneAfterWait(int32_t width, int32_t height, bool doNotSave, bool mayStartLoad, AfterResize after) {
    World& w = world();
    if (const AsyncOperationPtr& operation = async(w)) operation->priority = kNormalPriority;
    // Only a hand-over starts the held load; a resolution change in place never loads a scene.
    if (!async(w) && mayStartLoad) {
        showOptimize = true;
        co_await endOfFrame();
        // Tested after the wait, because another call may have started a load meanwhile.
        if (!isloading) {
            isloading = true;
            startHeldLoad();
        }
        co_await nextFrame();
    } else {
        co_await nextFrame();
    }
    isloading = false;
    Platform& platform = w.platform();
    if (GlobalVariables* global = GlobalVariables::find(w)) {
        if (!doNotSave) {
            global->newResolutionWidth = width;
            global->newResolutionHeight = height;
        }
        // The native size is saved once, and before setResolution below; after that the screen
        // would report the reduced size.
        if (global->optimizeOriginalHeight == 0) {
            global->optimizeOriginalHeight = platform.screenHeight;
            global->optimizeOriginalWidth = platform.screenWidth;
        }
        if (loadingActivityIndicator* indicator = loadingActivityIndicator::find(w)) indicator->timeOut = true;
    }
    // Takes the picture away and lets a frame pass before the change, since onGui still lays it
    // out with the old GUIwidth and GUIheight.
    RemoveGUI = true;
    co_await nextFrame();
    co_await endOfFrame();
    trace(std::string(kTrace) + "Set screen resolution " + sizeText(width, height) + " (now " +
          sizeText(platform.screenWidth, platform.screenHeight) + ")");
    // With all four levels switched off the resolution stays as it is, but the scene is still
    // released below.
    if (anyLevelActive()) platform.setResolution(width, height, true);
    co_await endOfFrame();
    GUIwidth = static_cast<float>(width);
    GUIheight = static_cast<float>(height);
    if (after == AfterResize::ReleaseOrLoad && loadConsumed()) {
        // The used operation stays in async, and the fresh load is not held, so its scene opens
        // without a release. It is skipped while the world is already loading a scene.
        if (!w.isLoadingScene()) startLoad(levelNumber);
    } else if (const AsyncOperationPtr& operation = async(w)) {
        // Comes after the resize, so the next scene's awake already finds the new resolution.
        operation->allowSceneActivation = true;
    }
}

// The caller samples consumed before the ten frames, for the same reason as in
// StartSceneAfterWait.
Task OptimizeScreen::noNetwork(int32_t level, bool consumed) {
    levelNumber = level;
    co_await frames(10);
    // A size worked out during the wait is used as it is. Otherwise this call measures, and it may
    // also start the held load that the branches below look for.
    if (calculatedWidth == 0 && calculatedHeight == 0) calculateOptimization();
    const AfterResize after = consumed ? AfterResize::ReleaseOrLoad : AfterResize::Release;
    const Platform& platform = world().platform();
    if (calculatedWidth > 0 && calculatedHeight > 0) {
        startTask(sceneAfterWait(calculatedWidth, calculatedHeight, false, true, after));
    } else if (async(world())) {
        // The device needs no smaller size, but the held load still has to be released, so the
        // task runs with the current one.
        startTask(sceneAfterWait(platform.screenWidth, platform.screenHeight, false, true, after));
    } else {
        startPlainLoad();
    }
}

void OptimizeScreen::optimizeScreenResolutionNow() {
    const Platform& platform = world().platform();
    const float dt = world().time().smoothDeltaTime();
    trace(std::string(kTrace) + "smooth delta time " + shortestText(dt));
    if (!anyTestSwitch() && (optimizeAppSlow || !exceedsActiveLevel(dt))) {
        // A fast device is recorded with level 0 and divider 1. One already marked slow keeps its
        // earlier verdict.
        if (!optimizeAppSlow) recordVerdict({}, platform.screenWidth, platform.screenHeight);
        return;
    }
    if (anyTestSwitch()) world().log().warning("testSlowVersion is still active for test in Optimize Screen Resolution!!!!");
    // Scenes that run at the native size are not reduced.
    if (!restoresNativeSize(world().activeScene().name) && !optimizeAppSlow) {
        optimizeAppSlow = true;
        if (GlobalVariables* global = GlobalVariables::find(world())) global->optimizeAppSlow = true;
        const LevelChoice choice = chooseLevel(dt);
        trace(std::string(kTrace) + "I'm using Level " + std::to_string(choice.level) + " and the divider is " +
              shortestText(choice.divider) + " <----------");
        const auto w = static_cast<int32_t>(static_cast<float>(platform.screenWidth) / choice.divider);
        const auto h = static_cast<int32_t>(static_cast<float>(platform.screenHeight) / choice.divider);
        // The size is saved for later scenes, and no load is started from here.
        startTask(sceneAfterWait(w, h, false, false, AfterResize::Release));
        recordVerdict(choice, w, h);
    }
    optimizeAppSlow = true;
}

void OptimizeScreen::onGui() {
    // A picture without width or height would make the divisions below divide by zero.
    if (!showOptimize || RemoveGUI || !loadImage || loadImage->width() <= 0 || loadImage->height() <= 0) return;
    Gui& gui = world().gui();
    // The smaller ratio fits the whole picture on the screen, and the spinner is a fifth of that.
    // A 512x512 picture on 1920x1080 gets 1080/512, about 2.11, and is drawn 216 wide and high.
    myProportion = std::min(GUIheight / static_cast<float>(loadImage->height()), GUIwidth / static_cast<float>(loadImage->width()));
    const float now = world().time().realtimeSinceStartup();
    // Turns by 30 degrees at most every 0.1 s, so a full turn takes 12 steps and at least 1.2 s.
    if (now > savedTime) {
        rotAngle += 30;
        if (rotAngle >= 360) rotAngle = 0;
        savedTime = now + 0.1f;
    }
    gui.depth = optimizeScreenGUIDepth;
    const float sw = static_cast<float>(loadImage->width()) * myProportion / 5;
    const float sh = static_cast<float>(loadImage->height()) * myProportion / 5;
    const Rect spinner{GUIwidth / 2 - sw / 2, GUIheight / 2 - sh / 2, sw, sh};
    if (backgroundTexture) gui.drawTexture(spinner, backgroundTexture);
    // The rotation is meant for loadImage alone: the background is drawn before it, and the saved
    // matrix is put back for whatever is drawn next.
    const Affine2 saved = gui.matrix;
    gui.rotateAroundPivot(rotAngle, {GUIwidth / 2, GUIheight / 2});
    gui.drawTexture(spinner, loadImage);
    gui.matrix = saved;
}

}  // namespace vx
