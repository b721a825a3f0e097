// The six small start-up and scene behaviours, each through what it changes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiInputDispatcher.h"
#include "shell/ChangeLogo.h"
#include "shell/SidePlanesUI.h"
#include "shell/bgRemove.h"
#include "shell/deactivateGame.h"
#include "shell/inputDispatcherCheck.h"
#include "shell/undergroundSettings.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

using Preset = undergroundSettings::SettingPreset;
using ValueType = undergroundSettings::ValueType;

// The presets are filled in inside build(), so they are there before the component starts. Writing
// them waits for the next frame, which is why callers can still set flags such as debugOn or
// emulateUnderground on the returned reference, as long as they do it before running a frame.
undergroundSettings& addPresets(World& w, std::vector<Preset> presets) {
    undergroundSettings* made = nullptr;
    w.build([&] {
        made = &w.createObject("presets").addComponent<undergroundSettings>();
        made->presetSettings = std::move(presets);
    });
    return *made;
}

TEST(undergroundSettings, WritesThePresetsOnceInUndergroundBuilds) {
    test::TestWorld w;
    w->platform().applicationIdentifier = "com.vorlane.underground.vantorix";
    Prefs& prefs = w->prefs();
    prefs.setString("s", "xyz");
    prefs.setInt("i", 4);
    prefs.setFloat("f", 1.5f);
    // The last field of a preset chooses between adding to the stored value and replacing it. With
    // true, "abc" goes in front of "xyz" and 3 + 4 gives 7; with false, 2 replaces 1.5. A key that
    // is not stored yet counts as 0, so "new" becomes 0 + 7 = 7.
    addPresets(w.world(), {{"s", ValueType::String, 0, "abc", 0, true},
                           {"i", ValueType::Integer, 3, "", 0, true},
                           {"f", ValueType::Float, 0, "", 2, false},
                           {"new", ValueType::Integer, 7, "", 0, true}})
        .debugOn = true;
    w.runFrames(1);
    EXPECT_EQ(prefs.getString("s"), "abcxyz");
    EXPECT_EQ(prefs.getInt("i"), 7);
    EXPECT_FLOAT_EQ(prefs.getFloat("f"), 2);
    EXPECT_EQ(prefs.getInt("new"), 7);
    EXPECT_EQ(prefs.getInt("VorlaneUndergroundValuesSetted"), 1);
    EXPECT_TRUE(w.log().contains("Underground Settings (String): abcxyz"));
    EXPECT_TRUE(w.log().contains("Underground Settings (Int):7"));
    EXPECT_TRUE(w.log().contains("Underground Settings (Float): 2"));

    // A second start changes nothing: the presets are marked as written.
    addPresets(w.world(), {{"s", ValueType::String, 0, "abc", 0, true}});
    // A second write would put the prefix in front again and give "abcabcxyz"; the mark stored by
    // the first component stops the new one.
    w.runFrames(1);
    EXPECT_EQ(prefs.getString("s"), "abcxyz");
    // Unless the mark is cleared for a test first.
    addPresets(w.world(), {{"s", ValueType::String, 0, "q", 0, true}}).VorlaneUndergroundValueResetForTest = true;
    w.runFrames(1);
    EXPECT_EQ(prefs.getString("s"), "qabcxyz");
}

TEST(undergroundSettings, OtherBuildsAreLeftAlone) {
    struct Case {
        const char* identifier;
        bool emulate;
        bool writes;
    };
    // The position of "underground" in the identifier matters: as the last part it does not count,
    // while the case above has it as the third part. The last row shows that emulateUnderground
    // writes the presets whatever the identifier is.
    for (const Case& c : {Case{"com.vorlane.vantorix.underground", false, false}, Case{"com.vorlane.vantorix", false, false},
                          Case{"com.vorlane.vantorix", true, true}}) {
        test::TestWorld w;
        w->platform().applicationIdentifier = c.identifier;
        addPresets(w.world(), {{"i", ValueType::Integer, 3, "", 0, false}}).emulateUnderground = c.emulate;
        w.runFrames(1);
        EXPECT_EQ(w->prefs().hasKey("i"), c.writes) << c.identifier;
        EXPECT_EQ(w->prefs().getInt("VorlaneUndergroundValuesSetted"), c.writes ? 1 : 0) << c.identifier;
    }
}

TEST(bgRemove, HidesItsObjectUnlessTheSisterBrand) {
    for (const char* id : {"com.vorlane.vantorix", "com.brightmoor.vantorix"}) {
        test::TestWorld w;
        w->platform().applicationIdentifier = id;
        SceneObject& o = w->createObject("background");
        // No frame is run afterwards, so the object has to be hidden by the time addComponent
        // returns.
        o.addComponent<bgRemove>();
        EXPECT_EQ(o.activeSelf(), std::string(id).find("brightmoor") != std::string::npos) << id;
    }
}

TEST(ChangeLogo, SwapsTheLogosAfterTheirTime) {
    test::TestWorld w;
    SceneObject& pre = w->createObject("pre");
    SceneObject& post = w->createObject("post");
    post.setActive(false);
    auto& swap = w->createObject("swap").addComponent<ChangeLogo>();
    swap.PreLogo = ref(pre);
    swap.PostLogo = ref(post);
    // The two waits bracket the swap: nothing has changed at 1.95 s, and both logos have switched
    // by 2.05 s.
    w.runFor(1.95);
    EXPECT_TRUE(pre.activeSelf());
    EXPECT_FALSE(post.activeSelf());
    w.runFor(0.1);
    EXPECT_FALSE(pre.activeSelf());
    EXPECT_TRUE(post.activeSelf());

    SceneObject& alone = w->createObject("alone");
    w->createObject("swap alone").addComponent<ChangeLogo>().PreLogo = ref(alone);
    w.runFor(2.1);
    EXPECT_FALSE(alone.activeSelf()) << "without a second logo the first one only goes";
}

TEST(inputDispatcherCheck, SwitchesADispatcherOnWhenTheSceneHasNone) {
    for (bool sceneHasOne : {false, true}) {
        test::TestWorld w;
        if (sceneHasOne) w->createObject("scene's own").addComponent<UiInputDispatcher>();
        SceneObject& spare = w->createObject("spare");
        spare.addComponent<UiInputDispatcher>();
        // The spare is switched off before the check is added, so its own dispatcher must not be
        // taken for one the scene already has.
        spare.setActive(false);
        w->createObject("check").addComponent<inputDispatcherCheck>().inputDispatcherObject = ref(spare);
        // The check runs after a short delay, between 0.15 s and 0.25 s, so the spare is still off
        // here in both cases.
        w.runFor(0.15);
        EXPECT_FALSE(spare.activeSelf());
        w.runFor(0.1);
        EXPECT_EQ(spare.activeSelf(), !sceneHasOne);
    }
}

TEST(deactivateGame, HidesItsTargetWhileItsObjectIsActive) {
    test::TestWorld w;
    SceneObject& game = w->createObject("game");
    SceneObject& dialog = w->createObject("dialog");
    // The target is set inside build() because the component acts as soon as it becomes active;
    // added directly, it would wake without a target. Hiding and showing follow the dialog's
    // active state at once, with no frame in between.
    w->build([&] { dialog.addComponent<deactivateGame>().targetObject = ref(game); });
    EXPECT_FALSE(game.activeSelf());
    dialog.setActive(false);
    EXPECT_TRUE(game.activeSelf());
    dialog.setActive(true);
    EXPECT_FALSE(game.activeSelf());
}

TEST(SidePlanesUI, ShowsTheDecorationsOnWideScreensInListedScenes) {
    struct Case {
        int width, height;
        const char* scene;
        bool shown;
    };
    // A square screen such as 720 x 720 still counts as wide; only the portrait row fails on its
    // size. The last row is wide enough but fails on its scene.
    const Case cases[] = {{1280, 720, "listed", true}, {720, 720, "listed", true}, {540, 960, "listed", false},
                          {1280, 720, "other", false}};
    for (const Case& c : cases) {
        test::TestWorld w({.screenWidth = c.width, .screenHeight = c.height});
        w->setBuildList({{"other", {}}, {"listed", {}}});
        w->loadScene(c.scene);
        w.runFrames(1);
        SceneObject& o = w->createObject("Side Planes");
        SceneObject& left = w->createObject("left", &o);
        SceneObject& right = w->createObject("right", &o);
        // The list holds build indices, not names: 1 is "listed", the second entry of the build
        // list. It is filled before the first frame, in which the planes are shown or hidden.
        o.addComponent<SidePlanesUI>().ActivatesOnLevel = {1};
        w.runFrames(1);
        EXPECT_EQ(left.activeSelf(), c.shown) << c.width << "x" << c.height << " " << c.scene;
        EXPECT_EQ(right.activeSelf(), c.shown) << c.width << "x" << c.height << " " << c.scene;
    }
}

TEST(SidePlanesUI, FollowsSceneChangesAndStaysAlone) {
    test::TestWorld w({.screenWidth = 1280, .screenHeight = 720});
    w->setBuildList({{"start", {}}, {"game", {}}});
    w->loadScene(0);
    w.runFrames(1);
    SceneObject& o = w->createObject("Side Planes");
    SceneObject& left = w->createObject("left", &o);
    w->createObject("right", &o);
    auto& planes = o.addComponent<SidePlanesUI>();
    planes.ActivatesOnLevel = {0};
    planes.OnDebug = true;
    w.runFrames(1);
    EXPECT_TRUE(left.activeSelf());
    w->loadScene(1);
    w.runFrames(2);
    EXPECT_FALSE(o.isDestroyed()) << "kept across the load";
    EXPECT_FALSE(left.activeSelf());
    EXPECT_TRUE(w.log().contains("Actual Level: 1"));

    SceneObject& second = w->createObject("Side Planes again");
    second.addComponent<SidePlanesUI>();
    // The duplicate goes during addComponent, before a frame has run, and takes its whole object
    // with it.
    EXPECT_TRUE(second.isDestroyed());

    // Scene 0 is in ActivatesOnLevel, so a component still listening would show the planes again
    // after this load. That they stay hidden proves that Destroy() ended the subscription.
    planes.Destroy();
    w->loadScene(0);
    w.runFrames(2);
    EXPECT_FALSE(left.activeSelf()) << "no longer told of scene changes";
}

}  // namespace
}  // namespace vx
