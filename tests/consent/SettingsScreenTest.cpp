/*
 * Drives the in-game settings screen with taps, the Back key and direct calls, inside a small
 * two-scene game. SettingsScene keeps a global object with the birth year across the load of the
 * game scene, where the title screen and the settings screen are built. The title screen counts
 * the taps that reach it, which shows whether the settings screen holds them back. Withdrawing
 * consent is followed through to the wiped keys and the return to the start scene.
 */
#include <gtest/gtest.h>

#include "shell/Calendar.h"
#include "consent/SettingsButton.h"
#include "consent/SettingsScreen.h"
#include "consent/VLGDPRSettings.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiInputDispatcher.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "shell/GlobalVariables.h"
#include "shell/ScreenReport.h"
#include "tests/consent/GateTaps.h"
#include "tests/support/TestWorld.h"

namespace VorlaneConsent::test {
namespace {

using VorlaneGDPR::VLGDPRSettings;
using vx::test::TestWorld;

// The game's title screen as far as the settings screen cares: one full-screen GUI button.
class TitleScreen : public vx::Component {
public:
    int starts = 0;
    void onGui() override {
        vx::Gui& gui = world().gui();
        // The button covers the whole screen, so a tap that nothing in front takes adds one to
        // starts.
        if (gui.button({0, 0, static_cast<float>(gui.screenWidth()), static_cast<float>(gui.screenHeight())}, "start")) ++starts;
    }
};

// Scene 0 stands for the start scene; scene 1 is the game with the settings screen.
struct SettingsScene {
    // The birth year decides whether the Withdraw control shows, and the default of 1990 makes the
    // player 36 in 2026. The scene builders below capture this object, so it has to stay alive and
    // in place as long as the world may load scenes.
    explicit SettingsScene(TestWorld& w, int birthYear = 1990) : w(w) {
        vx::setCurrentYear(w.world(), 2026);
        w->addSystem(std::make_unique<vx::UiSystem>());
        w->setBuildList({{"PrePostAd", [](vx::World& world) { world.createObject("Start Scene Marker"); }},
                         {"game", [this](vx::World& world) {
                              title = &world.createObject("Title").addComponent<TitleScreen>();
                              for (const char* name : {"App Spot Android", "Shop Spot Android", "Social Networks", "Quit Menu"})
                                  world.createObject(name);
                              // The screen asks about the menu through a callback, so a test can
                              // change menuUp after the scene is built.
                              screen = &buildSettingsScreen(world, [](std::string_view) { return vx::TexturePtr(); },
                                                            [this] { return menuUp; });
                          }}});
        // The global object is made before the game scene and marked to be kept; otherwise loading
        // scene 1 would take it and its birth year away.
        vx::SceneObject& kept = w->createObject(std::string(vx::GlobalVariables::kObjectName));
        global = &kept.addComponent<vx::GlobalVariables>();
        global->ageVerifYear = birthYear;
        w->dontDestroyOnLoad(kept);
        w->loadScene(1);
        // title and screen are null until scene 1 has been built, so tests may use them only after
        // this constructor.
        w.runFrames(2);
    }

    vx::SceneObject& at(const char* path) const { return *screen->object().findChild(path); }
    void tapGear() {
        auto* gear = w->find("Settings Button")->getComponent<SettingsButton>();
        const vx::Rect r = gear->place();
        w.tap({r.x + r.width / 2, r.y + r.height / 2});
    }

    TestWorld& w;
    vx::GlobalVariables* global = nullptr;
    TitleScreen* title = nullptr;
    VLGDPRSettings* screen = nullptr;
    bool menuUp = true;
};

TEST(SettingsScreenTest, TheGearOpensTheMenuWhichHidesThePromotionsUntilItCloses) {
    TestWorld w;
    SettingsScene s(w);
    s.tapGear();
    w.runFrames(1);
    EXPECT_EQ(s.title->starts, 0) << "the gear is in front of the title screen";
    EXPECT_TRUE(s.screen->Menu->activeInHierarchy());
    EXPECT_TRUE(vx::ScreenReport::of(w.world()).isOpen("settings"));
    // While the menu is open the promotion objects cannot be found by name; once it closes they
    // must be found again.
    for (const char* name : {"App Spot Android", "Shop Spot Android", "Social Networks", "Quit Menu"})
        EXPECT_EQ(w->find(name), nullptr) << name;

    // Away from the menu's controls but still over the title's full-screen button, so a tap let
    // through would count as a start.
    w.tap({10, 950});
    EXPECT_EQ(s.title->starts, 0) << "taps on the open screen do not reach the game";
    EXPECT_TRUE(s.screen->Menu->activeInHierarchy());

    tapOn(w, *s.screen->Menu->findChild("Close"));
    EXPECT_FALSE(s.screen->backgroundPanel->activeInHierarchy());
    EXPECT_FALSE(vx::ScreenReport::of(w.world()).isOpen("settings"));
    for (const char* name : {"App Spot Android", "Shop Spot Android", "Social Networks", "Quit Menu"})
        EXPECT_NE(w->find(name), nullptr) << name;
    w.tap({10, 900});
    // Exactly 1: this tap got through, and neither the gear tap nor those on the open screen were
    // counted late.
    EXPECT_EQ(s.title->starts, 1);

    s.menuUp = false;
    s.tapGear();
    EXPECT_FALSE(s.screen->Menu->activeInHierarchy()) << "no gear while the game shows no menu";
}

TEST(SettingsScreenTest, BackClimbsFromThePanelsToTheMenuAndThenCloses) {
    TestWorld w;
    SettingsScene s(w);
    // Opens the menu directly, since the gear has its own test above. Back and "No" both lead from
    // a panel to the menu, and only Back on the menu itself closes the screen.
    s.screen->activateSettings();
    w.runFrames(1);
    tapOn(w, *s.screen->Menu->findChild("Privacy"));
    EXPECT_TRUE(s.screen->privacyPanel->activeInHierarchy());
    w.pressKey(vx::Key::Escape);
    w.runFrames(2);
    EXPECT_TRUE(s.screen->Menu->activeInHierarchy());
    tapOn(w, *s.screen->Menu->findChild("Withdraw"));
    EXPECT_TRUE(s.screen->withdrawPanel->activeInHierarchy());
    tapOn(w, *s.screen->withdrawPanel->findChild("No"));
    EXPECT_TRUE(s.screen->Menu->activeInHierarchy());
    w.pressKey(vx::Key::Escape);
    w.runFrames(2);
    EXPECT_FALSE(s.screen->backgroundPanel->activeInHierarchy());
}

TEST(SettingsScreenTest, TheWithdrawControlShowsOnlyForKnownAgesOf16AndMore) {
    struct Case {
        int year;
        bool shown;
    };
    // In 2026, 2011 gives 15 and 2010 gives 16, the two sides of the limit. The years 0 and 15
    // stand for an unknown age: a bare 2026 - year would make them 2026 and 2011 years old and
    // wrongly show the control.
    for (Case c : {Case{0, false}, Case{15, false}, Case{2011, false}, Case{2010, true}, Case{2000, true}}) {
        TestWorld w;
        SettingsScene s(w, c.year);
        s.screen->activateSettings();
        w.runFrames(1);
        // activeSelf reads the control's own switch, whatever its parents' state.
        EXPECT_EQ(s.screen->Menu->findChild("Withdraw")->activeSelf(), c.shown) << c.year;
    }
}

TEST(SettingsScreenTest, TextsFollowTheLanguageAndTheMenuTakesTheTitle) {
    TestWorld w;
    w->platform().systemLanguage = vx::SystemLanguage::German;
    w->platform().localeLanguageCode = "deu";
    SettingsScene s(w);
    s.screen->activateSettings();
    // No frame runs after activateSettings, so the texts must be in place when it returns.
    EXPECT_EQ(s.screen->wdTitle->text, "Zustimmung zurücknehmen?");
    EXPECT_EQ(s.screen->wdTitleMenu->text, "Zustimmung zurücknehmen?");
    EXPECT_EQ(s.screen->wdYes->text, "JA");
    EXPECT_EQ(s.screen->wdPrivacyPolicy->text, "Datenschutzrichtlinien");
    EXPECT_EQ(s.screen->wdText->text.rfind("Du stimmst gegenwärtig zu, dass Vorlane GmbH zu Marketingzwecken", 0), 0u);
}

TEST(SettingsScreenTest, WithdrawingWipesExactlyTheAgeAndConsentKeysAndRestartsAtTheStartScene) {
    TestWorld w;
    SettingsScene s(w);
    vx::Prefs& prefs = w->prefs();
    // Four keys have to go. The home button flag and the best distance are there to prove that the
    // wipe does not clear the whole store.
    for (const char* key : {"VLmyAgeSelection", "VLAVerification"}) prefs.setInt(key, 1990);
    prefs.setInt("VLGDPRset", 1);
    prefs.setInt("VL_AGE_TAG", 3);
    prefs.setInt("HomeButtonPressedInGame", 0);
    prefs.setFloat("m_distanceRunBest", 412);
    // Saving first means that the later check for unsaved changes speaks for the wipe alone.
    prefs.save();

    s.screen->activateSettings();
    w.runFrames(1);
    tapOn(w, *s.screen->Menu->findChild("Withdraw"));
    tapOn(w, *s.screen->withdrawPanel->findChild("Yes"));
    w.runFrames(1);

    for (const char* key : {"VLmyAgeSelection", "VLGDPRset", "VL_AGE_TAG", "VLAVerification"}) EXPECT_FALSE(prefs.hasKey(key)) << key;
    // The flag's value is 0, the same as getInt gives for a missing key, so only hasKey can show
    // that it survived.
    EXPECT_TRUE(prefs.hasKey("HomeButtonPressedInGame"));
    EXPECT_FLOAT_EQ(prefs.getFloat("m_distanceRunBest"), 412);
    // The wipe must be saved too, or the old consent could come back after a restart.
    EXPECT_FALSE(prefs.hasUnsavedChanges());
    EXPECT_EQ(w->activeScene().buildIndex, 0);
    EXPECT_NE(w->find("Start Scene Marker"), nullptr);
    // This object was marked to survive scene loads, so withdrawing has to remove it on purpose.
    // Left alive, it would carry the old birth year into the start scene.
    EXPECT_EQ(vx::GlobalVariables::find(w.world()), nullptr) << "the global object went with the game scene";
}

}  // namespace
}  // namespace VorlaneConsent::test
