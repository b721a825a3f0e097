// The start-up chain in the app's own scenes: the gear on the game's title screen opens the
// consent settings, and withdrawing there starts the app over at the start scene, where the
// age gate asks again; entered again otherwise, the start scene shows the post-roll page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bridge/CallJavaBridge.h"
#include "shell/Calendar.h"

#include "consent/SettingsButton.h"
#include "consent/VLGDPRSettings.h"
#include "engine/net/NetSystem.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "scenes/BuildList.h"
#include "shell/ScreenReport.h"
#include "tests/consent/GateTaps.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

using VorlaneConsent::test::tapOn;

TEST(ChainScenesTest, TheTitleScreensGearLeadsToTheWithdrawalAndTheGateAsksAgain) {
    test::TestWorld w{{.standardSystems = true}};
    // A later start of a device without a network: no gate, no page.
    w->prefs().setInt("VLAVerification", 1990);
    w->prefs().setInt("VLmyAgeSelection", 1990);
    w->prefs().setInt("VLGDPRset", 1);
    w->system<NetSystem>()->client().setOffline(true);
    w->setBuildList(scenes::makeBuildList());
    w->loadScene(0);
    w.runFrames(1);
    ASSERT_TRUE(w.runUntil([&] { return w->activeScene().name == "game"; }, 5));
    w.runFrames(2);

    SceneObject* gearObject = w->find("Settings Button");
    ASSERT_NE(gearObject, nullptr);
    const Rect gear = gearObject->getComponent<VorlaneConsent::SettingsButton>()->place();
    w.tap({gear.x + gear.width / 2, gear.y + gear.height / 2});
    auto* settings = w->find("VLGDPRSettings")->getComponent<VorlaneGDPR::VLGDPRSettings>();
    ASSERT_TRUE(settings->Menu->activeInHierarchy());
    w.runFrames(1);  // the menu is laid out on its first frame
    tapOn(w, *settings->Menu->findChild("Withdraw"));
    tapOn(w, *settings->withdrawPanel->findChild("Yes"));

    ASSERT_TRUE(w.runUntil([&] { return w->activeScene().buildIndex == 0 && w->find("Vorlane Age Verification"); }, 2));
    for (const char* key : {"VLAVerification", "VLmyAgeSelection", "VLGDPRset"}) EXPECT_FALSE(w->prefs().hasKey(key)) << key;
    std::vector<std::string> screens;
    for (const auto& e : ScreenReport::of(w.world()).entries()) screens.push_back(e.screen);
    EXPECT_EQ(screens, (std::vector<std::string>{"settings", "ageGate"}));
}

// The way out of the game enters the start scene again while the global object lives: the
// post-roll page comes up (offline, from the cache), and its close button quits the app.
TEST(ChainScenesTest, TheStartSceneEnteredAgainShowsThePostRollPageWhoseCloseButtonLeavesToRateItNow) {
    test::TestWorld w{{.standardSystems = true}};
    w->prefs().setInt("VLAVerification", 1990);
    w->prefs().setInt("VLGDPRset", 1);
    w->system<NetSystem>()->client().setOffline(true);
    w->setBuildList(scenes::makeBuildList());
    w->loadScene(0);
    w.runFrames(1);
    ASSERT_TRUE(w.runUntil([&] { return w->activeScene().name == "game"; }, 5));
    // A page cached by an earlier start.
    Texture picture(320, 480);
    picture.fill({0.9f, 0.4f, 0.1f, 1});
    std::vector<uint8_t> png;
    ASSERT_TRUE(picture.encodePng(png));
    const std::filesystem::path cache = std::filesystem::path(w->platform().persistentDataPath()) / "vl_sys_media/pp";
    std::filesystem::create_directories(cache);
    std::ofstream(cache / "com.vorlane.skyrun.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    w->loadScene(0);
    ASSERT_TRUE(w.runUntil([&] { return ScreenReport::of(w.world()).isOpen("postroll"); }, 3));
    auto* bridge = w->find("PreAd")->getComponent<VorlaneBridge::CallJavaBridge>();
    EXPECT_EQ(bridge->prePostAd, "postad");
    EXPECT_FALSE(w->platform().quitRequested());
    Rect close;
    for (const GuiCommand& c : w.gui())
        if (c.texture && c.texture == bridge->exitButton) close = c.rect;
    ASSERT_GT(close.width, 0) << "the close button is drawn";
    w.tap({close.x + close.width / 2, close.y + close.height / 2});
    // On a first installation the rate-it-now dialog takes the quit over and asks once.
    w.runFrames(2);
    EXPECT_TRUE(ScreenReport::of(w.world()).isOpen("rateItNow"));
    EXPECT_FALSE(w->platform().quitRequested());
}

// The autopilot answers the gate as a player would, for years on either side of where the
// list opens (near its end): the stored answer follows the year, and consent only from 16 on.
TEST(ChainScenesTest, TheAutopilotScrollsToTheBirthYearAndAnswersTheChain) {
    struct Case {
        int year;
        int consent;
    };
    for (const Case c : {Case{1903, 1}, Case{1990, 1}, Case{2010, 1}, Case{2011, 2}, Case{2020, 2}}) {
        SCOPED_TRACE(c.year);
        test::TestWorld w{{.standardSystems = true}};
        setCurrentYear(w.world(), 2026);
        w->system<NetSystem>()->client().setOffline(true);
        w->setBuildList(scenes::makeBuildList({.autopilot = true, .birthYear = c.year}));
        w->loadScene(0);
        w.runFrames(1);
        ASSERT_TRUE(w.runUntil([&] { return w->activeScene().name == "game"; }, 20));
        EXPECT_EQ(w->prefs().getInt("VLAVerification"), c.year);
        EXPECT_EQ(w->prefs().getInt("VLGDPRset"), c.consent);
    }
}

}  // namespace
}  // namespace vx
