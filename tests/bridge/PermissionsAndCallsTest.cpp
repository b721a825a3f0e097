// Runtime permissions through the plugin, the app's settings page, the call-state mute and the
// other platforms' settings holders.
#include <gtest/gtest.h>

#include "bridge/CalliOSPreAd_v2.h"
#include "bridge/PostPreAdWindowsPhone.h"
#include "bridge/VLCallStateBridge.h"
#include "bridge/VLPermission.h"
#include "bridge/permissionTools.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/CallStateNotifier.h"
#include "engine/sdk/JavaBridge.h"
#include "engine/sdk/RuntimePermissions.h"
#include "tests/support/TestWorld.h"

namespace VorlaneBridge::test {
namespace {

using vx::PermissionState;
using vx::test::TestWorld;

// Each answer is a pair: the state a check finds before asking, then the state after the request.
// RECORD_AUDIO therefore reads "shouldask" first and "granted" once asked.
TEST(PermissionsTest, OnlyTheThreeTypesAreAskedForAndTheAnswersMapToTexts) {
    TestWorld w;
    vx::RuntimePermissions& plugin = vx::RuntimePermissions::of(w.world());
    plugin.answers["android.permission.RECORD_AUDIO"] = {PermissionState::ShouldAsk, PermissionState::Granted};
    plugin.answers["android.permission.WRITE_EXTERNAL_STORAGE"] = {PermissionState::Denied, PermissionState::Denied};
    // 7 is none of the states that have a text, so the check must give an empty string, the same
    // as for an unknown type.
    plugin.answers["android.permission.READ_EXTERNAL_STORAGE"] = {static_cast<PermissionState>(7), PermissionState::Granted};

    EXPECT_FALSE(VLPermission::askPermission(w.world(), "CAMERA"));
    // The type is matched with its exact case, so the lower-case spelling counts as unknown.
    EXPECT_FALSE(VLPermission::askPermission(w.world(), "record_audio"));
    // This must stand before the valid requests below, because the plugin's list of requests keeps
    // growing.
    EXPECT_TRUE(plugin.requested().empty()) << "nothing is asked for an unknown type";

    EXPECT_EQ(VLPermission::checkPermission(w.world(), "RECORD_AUDIO"), "shouldask");
    EXPECT_EQ(VLPermission::checkPermission(w.world(), "WRITE_EXTERNAL_STORAGE"), "denied");
    EXPECT_EQ(VLPermission::checkPermission(w.world(), "READ_EXTERNAL_STORAGE"), "");
    EXPECT_EQ(VLPermission::checkPermission(w.world(), "CAMERA"), "");

    EXPECT_TRUE(VLPermission::askPermission(w.world(), "RECORD_AUDIO"));
    EXPECT_EQ(VLPermission::checkPermission(w.world(), "RECORD_AUDIO"), "granted");
    EXPECT_FALSE(VLPermission::askPermission(w.world(), "WRITE_EXTERNAL_STORAGE"));
    // Checks leave no trace in this list: READ_EXTERNAL_STORAGE was checked but not asked for, so
    // it is missing. A denied request is listed like a granted one.
    EXPECT_EQ(plugin.requested(), (std::vector<std::string>{"android.permission.RECORD_AUDIO",
                                                            "android.permission.WRITE_EXTERNAL_STORAGE"}));
}

// Runs once with the Java bridge and once without, each in a fresh world so that the started
// activities and opened addresses begin empty. The canvas must close in both runs, or the user
// would be stuck on it.
TEST(PermissionsTest, GoToSettingsOpensTheAppsPageAndClosesTheScreenEvenWithoutTheBridge) {
    for (bool withBridge : {true, false}) {
        TestWorld w;
        std::vector<std::string> opened;
        w->platform().urlOpener = [&](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        vx::JavaBridge::of(w.world()).available = withBridge;
        vx::SceneObject& canvas = w->createObject("Permission Canvas");
        auto& tools = w->createObject("Permission Tools").addComponent<permissionTools>();
        tools.PermissionCanvas = vx::ref(canvas);
        tools.goToSettings();
        EXPECT_FALSE(canvas.activeSelf());
        const auto& started = vx::JavaBridge::of(w.world()).startedActivities();
        // An assertion that stops the test, because started[0] below would otherwise read past the
        // end of an empty list.
        ASSERT_EQ(started.size(), withBridge ? 1u : 0u);
        EXPECT_EQ(opened.size(), withBridge ? 1u : 0u);
        // Without the bridge there is no activity to look at, so the remaining checks apply to the
        // first run alone.
        if (!withBridge) continue;
        EXPECT_EQ(started[0].action, "android.settings.APPLICATION_DETAILS_SETTINGS");
        EXPECT_EQ(started[0].data, "package:" + w->platform().applicationIdentifier);
        EXPECT_EQ(started[0].categories, std::vector<std::string>{"android.intent.category.DEFAULT"});
        EXPECT_EQ(started[0].flags, 0x10000000);
    }
}

// The steps alternate between muted and unmuted, so each report must really change the audio
// state; a bridge that ignored one of them would keep the previous value and fail.
TEST(CallStateTest, RingingAndActiveCallsMuteAllAudioAndEverythingElseUnmutes) {
    TestWorld w;
    w->addSystem(std::make_unique<vx::AudioSystem>());
    w->createObject(VLCallStateBridge::kObjectName).addComponent<VLCallStateBridge>();
    vx::CallStateNotifier& phone = vx::CallStateNotifier::of(w.world());
    struct Step {
        vx::CallState state;
        bool muted;
    };
    // The last step reports 3, a value outside the three named states, which must unmute like Idle
    // and not leave the audio off after the active call.
    for (Step s : {Step{vx::CallState::Ringing, true}, Step{vx::CallState::Idle, false}, Step{vx::CallState::OffHook, true},
                   Step{static_cast<vx::CallState>(3), false}}) {
        EXPECT_TRUE(phone.report(w.world(), s.state));
        EXPECT_EQ(vx::isAudioPaused(w.world()), s.muted) << static_cast<int>(s.state);
    }
}

TEST(OtherPlatformsTest, TheSettingsHoldersCarryTheirPathsAndWindowsOnlyRunsOnWindows) {
    struct Case {
        vx::RuntimePlatform platform;
        bool windowsEnabled;
    };
    // Both editors enable the Windows holder, the macOS one included, while Android and iPhone
    // leave it disabled.
    for (Case c : {Case{vx::RuntimePlatform::Android, false}, Case{vx::RuntimePlatform::WSAPlayerARM, true},
                   Case{vx::RuntimePlatform::WindowsEditor, true}, Case{vx::RuntimePlatform::OSXEditor, true},
                   Case{vx::RuntimePlatform::IPhonePlayer, false}}) {
        TestWorld w;
        // The platform is set before the components are added, since enabled() is read right after
        // that with no frame run in between.
        w->platform().runtimePlatform = c.platform;
        vx::SceneObject& o = w->createObject("PreAd");
        auto& ios = o.addComponent<CalliOSPreAd_v2>();
        auto& windows = o.addComponent<PostPreAdWindowsPhone>();
        EXPECT_EQ(windows.enabled(), c.windowsEnabled) << vx::runtimePlatformName(c.platform);
        // Compares the end of the address, so the path is fixed here while the host in front of it
        // stays open.
        EXPECT_TRUE(ios.myPreADUrl.ends_with("/games/ad/pread/pread_quorvel.pl"));
        EXPECT_EQ(ios.prePostAd, "pread");
        if (c.windowsEnabled) {
            EXPECT_TRUE(windows.myPostADUrl.ends_with("/games/wp/ad/postad/postad.pl"));
        }
    }
}

}  // namespace
}  // namespace VorlaneBridge::test
