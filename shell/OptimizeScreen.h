#pragma once
// The device optimiser and scene loader on the scene object kObjectName. In the start scene
// it measures the device (asked by CheckOptimization after ten frames): a smoothed frame time
// above an active level's threshold makes the device slow, and the highest such level's
// divider lowers the resolution; on Android the processor count picks a quality level. It
// then preloads the next scene with activation held back. On "go" (LoadLevelAndOptimize) it
// changes the resolution between two frames, with the loading indicator off, and lets the
// preloaded scene activate. The chosen size lives in GlobalVariables; every later scene's
// optimiser re-applies it at creation, and the scenes "PrePostAd" and "VideoAd" (or any with
// resetToOriginalResolution) go back to the native size.
//
// Class-wide, per app run: async, the load the optimiser started. Once it is set no further
// load is started; later calls change the resolution and release that same operation.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneTypes.h"
#include "engine/task/Task.h"

namespace vx {

class World;

class OptimizeScreen : public Component {
public:
    static constexpr std::string_view kObjectName = "Optimize Screen Resolution";
    // The optimiser on kObjectName, or null while that object does not exist.
    static OptimizeScreen* find(World& world);
    // The app run's scene-load operation (null until the first load is started).
    static AsyncOperationPtr& async(World& world);

    bool optimizeAppSlow = false;
    int32_t myOriginalWidth = 0;
    int32_t myOriginalHeight = 0;
    bool resetToOriginalResolution = false;
    bool androidLowActive = false;
    int32_t androidLowProcessors = 2;
    std::string androidLowQualitySettingName = "Fastest";
    bool androidMiddleActive = false;
    int32_t androidMiddleProcessors = 4;
    std::string androidMiddleQualitySettingName = "Simple";
    bool androidHighActive = false;
    std::string androidHighQualitySettingName = "Good";
    bool activateLevel1 = true, activateLevel2 = true, activateLevel3 = true, activateLevel4 = true;
    float level1DeltaTime = 0.04f, level2DeltaTime = 0.05f, level3DeltaTime = 0.06f, level4DeltaTime = 0.07f;
    float level1ResolutionDivider = 1.5f, level2ResolutionDivider = 2, level3ResolutionDivider = 2,
          level4ResolutionDivider = 2.5f;
    float level1DeltaTime_IOS = 0.04f, level2DeltaTime_IOS = 0.05f, level3DeltaTime_IOS = 0.06f,
          level4DeltaTime_IOS = 0.07f;
    float level1ResolutionDivider_IOS = 1.1f, level2ResolutionDivider_IOS = 1.2f, level3ResolutionDivider_IOS = 1.3f,
          level4ResolutionDivider_IOS = 1.5f;
    float level1DeltaTime_WP8 = 0.04f, level2DeltaTime_WP8 = 0.05f, level3DeltaTime_WP8 = 0.06f,
          level4DeltaTime_WP8 = 0.07f;
    float level1ResolutionDivider_WP8 = 1.1f, level2ResolutionDivider_WP8 = 1.2f, level3ResolutionDivider_WP8 = 1.3f,
          level4ResolutionDivider_WP8 = 1.5f;
    bool testSlowVersionLevel1 = false, testSlowVersionLevel2 = false, testSlowVersionLevel3 = false,
         testSlowVersionLevel4 = false;
    bool debugShowSpeed = false;
    bool showOptimize = false;
    int32_t optimizeScreenGUIDepth = -10000000;
    TexturePtr backgroundTexture;
    TexturePtr loadImage;
    float rotAngle = 0;
    float savedTime = 0;
    float myProportion = 0;
    float GUIwidth = 0;   // the screen's at creation
    float GUIheight = 0;
    int32_t calculatedWidth = 0;
    int32_t calculatedHeight = 0;
    int32_t levelNumber = 0;
    bool RemoveGUI = false;
    bool isloading = false;

    // Measures once: the verdict, the reduced size and the quality level, then preloads the
    // start scene conductor's next scene.
    void calculateOptimization();
    // Preloads `level` (0 or less: the active scene) with activation held back, unless a load
    // was started already.
    void LoadLevel(int32_t level);
    // "Go": applies the reduced resolution and activates `level`.
    void LoadLevelAndOptimize(int32_t level);
    // Measures now and, when the device turns out slow, lowers the resolution in place.
    void optimizeScreenResolutionNow();
    // Tasks of this component: the resolution change between two frames followed by the
    // activation of the held load (started first when there is none), and the hand-over that
    // waits ten frames for a measurement first.
    void StartSceneAfterWait(int32_t width, int32_t height, bool doNotSave);
    void LoadLevelAndOptimizeNoNetwork(int32_t level);

    // Level 0 to 4 and divider for a frame time (level 0, divider 1: no level matches).
    struct LevelChoice {
        int level = 0;
        float divider = 1;
    };
    LevelChoice chooseLevel(float frameTime) const;

    void awake() override;
    void onGui() override;

private:
    struct LevelSetting {
        bool active;
        float threshold;
        float divider;
        bool test;
    };
    // After the resolution change: release the held load, or, for a "go" that came after the
    // held load had already activated its scene, open the next scene with a fresh load.
    enum class AfterResize { Release, ReleaseOrLoad };

    std::array<LevelSetting, 4> levels() const;
    bool anyTestSwitch() const;
    bool anyLevelActive() const;
    bool exceedsActiveLevel(float frameTime) const;
    void usePlatformProfile();
    void applyQualityByProcessors();
    void recordVerdict(LevelChoice choice, int32_t width, int32_t height);
    AsyncOperationPtr startLoad(int32_t level);
    void startHeldLoad();
    void startPlainLoad();
    bool loadConsumed() const;
    Task sceneAfterWait(int32_t width, int32_t height, bool doNotSave, bool mayStartLoad, AfterResize after);
    Task noNetwork(int32_t level, bool consumed);
    void trace(const std::string& text);
};

}  // namespace vx
