// The optimiser's verdict: level, divider and size by frame time on each platform profile,
// the quality level by processor count, and the re-applied and restored resolutions.
#include "shell/OptimizeScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/OptimizerReport.h"
#include "tests/shell/OptimizerFixture.h"

namespace vx {
namespace {

using test::OptimizerWorld;

// One frame time with the verdict expected for it. In the level 0 rows newWidth and newHeight are
// 0 because no reduced size is calculated then; they do not stand for the screen's own size.
struct LevelCase {
    const char* name;
    RuntimePlatform platform;
    float frameTime;
    int width, height;
    int level;
    float divider;
    int newWidth, newHeight;
};

// GoogleTest finds this overload through the namespace of LevelCase and prints the name on a
// failure, instead of the raw bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelByFrameTime : public ::testing::TestWithParam<LevelCase> {};

// Gives calculateOptimization a smoothed frame time and compares the places where the result
// appears: the optimiser's own fields, the global object and the report. The global object is
// added before the calculation so that the verdict can reach it.
TEST_P(LevelByFrameTime, PicksTheHighestLevelExceeded) {
    const LevelCase& c = GetParam();
    OptimizerWorld o({.screenWidth = c.width, .screenHeight = c.height});
    o.world().platform().runtimePlatform = c.platform;
    GlobalVariables& global = o.addGlobal();
    OptimizeScreen& optimizer = o.addOptimizer();
    // No frame runs between this line and the calculation, so the value judged is the one from the
    // table and not one produced by the running clock.
    o.world().time().setSmoothDeltaTime(c.frameTime);
    optimizer.calculateOptimization();

    const bool slow = c.level > 0;
    EXPECT_EQ(optimizer.optimizeAppSlow, slow);
    EXPECT_EQ(global.optimizeAppSlow, slow);
    EXPECT_EQ(optimizer.calculatedWidth, c.newWidth);
    EXPECT_EQ(optimizer.calculatedHeight, c.newHeight);
    const auto& verdict = OptimizerReport::of(o.world()).verdict();
    ASSERT_TRUE(verdict.has_value());
    EXPECT_EQ(verdict->level, c.level);
    EXPECT_FLOAT_EQ(verdict->divider, c.divider);
    // Without a slow verdict the report carries the current screen width, while calculatedWidth
    // stays 0: AndroidFast expects 1080 here and 0 there.
    EXPECT_EQ(verdict->width, slow ? c.newWidth : c.width);
    // Measuring never changes the resolution by itself.
    EXPECT_EQ(o.world().platform().screenWidth, c.width);
}

constexpr RuntimePlatform kAndroid = RuntimePlatform::Android;
constexpr RuntimePlatform kIPhone = RuntimePlatform::IPhonePlayer;
constexpr RuntimePlatform kStore = RuntimePlatform::WSAPlayerARM;

// The limits are exclusive: on Android 0.04 is still level 0 and 0.041 is level 1. A new size is
// the screen size over the divider with the fraction dropped: 750 / 1.1 = 681.8 gives 681, and
// 1334 / 1.1 = 1212.7 gives 1212. Android levels 2 and 3 share the divider 2, so there only the
// level tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Profiles, LevelByFrameTime,
    ::testing::Values(
        LevelCase{"AndroidFast", kAndroid, 0.039f, 1080, 1920, 0, 1, 0, 0},
        LevelCase{"AndroidAtLevel1", kAndroid, 0.04f, 1080, 1920, 0, 1, 0, 0},
        LevelCase{"AndroidAboveLevel1", kAndroid, 0.041f, 1080, 1920, 1, 1.5f, 720, 1280},
        LevelCase{"AndroidAtLevel2", kAndroid, 0.05f, 1080, 1920, 1, 1.5f, 720, 1280},
        LevelCase{"AndroidAboveLevel2", kAndroid, 0.051f, 1080, 1920, 2, 2, 540, 960},
        LevelCase{"AndroidBetween3And4", kAndroid, 0.065f, 1080, 1920, 3, 2, 540, 960},
        LevelCase{"AndroidAtLevel4", kAndroid, 0.07f, 1080, 1920, 3, 2, 540, 960},
        LevelCase{"AndroidAboveLevel4", kAndroid, 0.071f, 1080, 1920, 4, 2.5f, 432, 768},
        LevelCase{"IPhoneFast", kIPhone, 0.04f, 750, 1334, 0, 1, 0, 0},
        LevelCase{"IPhoneLevel1", kIPhone, 0.045f, 750, 1334, 1, 1.1f, 681, 1212},
        LevelCase{"IPhoneLevel2", kIPhone, 0.055f, 750, 1334, 2, 1.2f, 625, 1111},
        LevelCase{"IPhoneLevel3", kIPhone, 0.061f, 750, 1334, 3, 1.3f, 576, 1026},
        LevelCase{"IPhoneLevel4", kIPhone, 0.09f, 750, 1334, 4, 1.5f, 500, 889},
        LevelCase{"StoreFast", kStore, 0.03f, 720, 1280, 0, 1, 0, 0},
        LevelCase{"StoreLevel1", kStore, 0.0401f, 720, 1280, 1, 1.1f, 654, 1163},
        LevelCase{"StoreLevel4", kStore, 0.08f, 720, 1280, 4, 1.5f, 480, 853}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptimizeScreen, SwitchesDecideWhichLevelsCount) {
    struct Case {
        const char* what;
        void (*set)(OptimizeScreen&);
        float frameTime;
        int level;
    };
    // With level 4 switched off, 0.08 falls back to level 3. A test switch sets a floor and not a
    // fixed level: switch 2 lifts 0.016 to level 2, while switch 1 leaves a measured level 3 as it
    // is.
    const Case cases[] = {
        {"level 4 off: level 3 holds", [](OptimizeScreen& s) { s.activateLevel4 = false; }, 0.08f, 3},
        {"all levels off: fast", [](OptimizeScreen& s) { s.activateLevel1 = s.activateLevel2 = s.activateLevel3 = s.activateLevel4 = false; }, 0.08f, 0},
        {"test switch 2 on a fast device", [](OptimizeScreen& s) { s.testSlowVersionLevel2 = true; }, 0.016f, 2},
        {"test switch 1 below a measured level 3", [](OptimizeScreen& s) { s.testSlowVersionLevel1 = true; }, 0.065f, 3},
    };
    for (const Case& c : cases) {
        OptimizerWorld o;
        o.addGlobal();
        OptimizeScreen& optimizer = o.addOptimizer();
        c.set(optimizer);
        o.world().time().setSmoothDeltaTime(c.frameTime);
        optimizer.calculateOptimization();
        EXPECT_EQ(OptimizerReport::of(o.world()).verdict()->level, c.level) << c.what;
    }
    // No global object is added here, so the calculation has to work without one as well. The 270
    // is a 540 wide screen divided by 2, and the active test switch must be logged as a warning
    // exactly once.
    OptimizerWorld o;
    OptimizeScreen& optimizer = o.addOptimizer();
    optimizer.testSlowVersionLevel2 = true;
    o.world().time().setSmoothDeltaTime(0.016f);
    optimizer.calculateOptimization();
    EXPECT_EQ(optimizer.calculatedWidth, 270);
    EXPECT_EQ(o.w.log().count(LogLevel::Warning), 1u);
    EXPECT_TRUE(o.w.log().contains("testSlowVersion is still active for test in Optimize Screen Resolution!!!!"));
}

TEST(OptimizeScreen, WithoutASmoothedTimeTheRawFrameTimeCounts) {
    OptimizerWorld o({.step = 0.055});
    OptimizeScreen& optimizer = o.addOptimizer();
    o.world().runFrames(1);
    // A smoothed time of 0 counts as not available. The frame run above has set the raw time to
    // 0.055 s, which is above the level 2 limit of 0.05; if the 0 were taken as a measurement, the
    // level would be 0.
    o.world().time().setSmoothDeltaTime(0);
    optimizer.calculateOptimization();
    EXPECT_EQ(OptimizerReport::of(o.world()).verdict()->level, 2);
}

struct QualityCase {
    const char* name;
    RuntimePlatform platform;
    int processors;
    bool low, middle, high;
    const char* expected;  // the quality level afterwards
};

void PrintTo(const QualityCase& c, std::ostream* os) { *os << c.name; }

class QualityByProcessors : public ::testing::TestWithParam<QualityCase> {};

TEST_P(QualityByProcessors, PicksTheRuleThatApplies) {
    const QualityCase& c = GetParam();
    OptimizerWorld o;
    Platform& platform = o.world().platform();
    platform.runtimePlatform = c.platform;
    platform.device.processorCount = c.processors;
    platform.setQualityLevel(5);  // "Fantastic": every rule changes it
    OptimizeScreen& optimizer = o.addOptimizer();
    optimizer.androidLowActive = c.low;
    optimizer.androidMiddleActive = c.middle;
    optimizer.androidHighActive = c.high;
    optimizer.calculateOptimization();
    EXPECT_EQ(platform.qualityNames()[static_cast<size_t>(platform.qualityLevel())], c.expected);
    EXPECT_EQ(OptimizerReport::of(o.world()).verdict()->quality, c.expected);
}

// The low rule takes two cores but not three, and the middle rule takes two cores when low is off.
// The high switch alone changes nothing at eight cores; with low or middle beside it the result is
// "Good". The Windows editor follows the Android rule, and the iPhone ignores all three switches.
// A row expecting "Fantastic" means that no rule applied.
INSTANTIATE_TEST_SUITE_P(
    Rules, QualityByProcessors,
    ::testing::Values(QualityCase{"TwoCoresLow", kAndroid, 2, true, false, false, "Fastest"},
                      QualityCase{"ThreeCoresOnlyLow", kAndroid, 3, true, false, false, "Fantastic"},
                      QualityCase{"TwoCoresOnlyMiddle", kAndroid, 2, false, true, false, "Simple"},
                      QualityCase{"FourCoresMiddle", kAndroid, 4, true, true, true, "Simple"},
                      QualityCase{"EightCoresOnlyHigh", kAndroid, 8, false, false, true, "Fantastic"},
                      QualityCase{"EightCoresHighWithMiddle", kAndroid, 8, false, true, true, "Good"},
                      QualityCase{"EightCoresHighWithLow", kAndroid, 8, true, false, true, "Good"},
                      QualityCase{"WindowsEditor", RuntimePlatform::WindowsEditor, 2, true, false, false, "Fastest"},
                      QualityCase{"IPhoneKeepsItsLevel", kIPhone, 2, true, true, true, "Fantastic"}),
    [](const auto& info) { return std::string(info.param.name); });

// The resolution a later scene's optimiser applies at creation, after the start scene had
// lowered it to 540 x 960 on a 1080 x 1920 screen.
struct ReapplyCase {
    const char* name;
    const char* scene;
    bool resetToOriginal;
    int screenWidth, screenHeight;  // when the scene opens
    int width, height;              // afterwards
};

void PrintTo(const ReapplyCase& c, std::ostream* os) { *os << c.name; }

class LaterScene : public ::testing::TestWithParam<ReapplyCase> {};

TEST_P(LaterScene, ReappliesOrRestoresTheResolution) {
    const ReapplyCase& c = GetParam();
    OptimizerWorld o({.screenWidth = c.screenWidth, .screenHeight = c.screenHeight});
    // The scene's name is the real input: the build list holds this one empty scene, at index 0.
    o.world().setBuildList({{c.scene, {}}});
    o.world().loadScene(0);
    o.world().runFrames(1);
    GlobalVariables& global = o.addGlobal();
    global.optimizeAppSlow = true;
    global.optimizeOriginalWidth = 1080;
    global.optimizeOriginalHeight = 1920;
    global.newResolutionWidth = 540;
    global.newResolutionHeight = 960;
    // The switch goes through the settings callback so that it is in place before the optimiser
    // wakes; set on the returned reference it could come too late.
    o.addOptimizer([&](OptimizeScreen& s) { s.resetToOriginalResolution = c.resetToOriginal; });
    o.world().runFrames(6);
    EXPECT_EQ(o.world().platform().screenWidth, c.width);
    EXPECT_EQ(o.world().platform().screenHeight, c.height);
    // Going back to the native size keeps the reduced size for the scenes after.
    EXPECT_EQ(global.newResolutionWidth, 540);
    EXPECT_EQ(global.newResolutionHeight, 960);
    // The one entry is the loadScene(0) above. The fixture's constructor attaches the report ahead
    // of that load, so a further load would make it two.
    EXPECT_TRUE(SceneLoadReport::of(o.world()).entries().size() == 1) << "no scene is loaded for a resolution change";
}

// "VideoAd" and "PrePostAd" go back to 1080 x 1920 with the reset switch off, so there the scene's
// name decides. "GameAlreadyReduced" opens at 540 x 960 and must stay there, not be halved again
// to 270 x 480.
INSTANTIATE_TEST_SUITE_P(
    Scenes, LaterScene,
    ::testing::Values(ReapplyCase{"GameReapplies", "game", false, 1080, 1920, 540, 960},
                      ReapplyCase{"GameAlreadyReduced", "game", false, 540, 960, 540, 960},
                      ReapplyCase{"VideoAdRestores", "VideoAd", false, 540, 960, 1080, 1920},
                      ReapplyCase{"StartSceneRestores", "PrePostAd", false, 540, 960, 1080, 1920},
                      ReapplyCase{"ResetToOriginal", "menu", true, 540, 960, 1080, 1920}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vx
