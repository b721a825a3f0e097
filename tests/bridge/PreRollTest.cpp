// The pre-roll and post-roll pages: request, cache, built-in pictures, download, the page's
// controls and the roads on without a picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "consent/AgeModule.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "shell/GlobalVariables.h"
#include "tests/bridge/ChainFixture.h"

namespace VorlaneBridge::test {
namespace {

using VorlaneConsent::test::chooseYear;
using VorlaneConsent::test::tapOn;
using vx::server::FormFields;
using vx::server::fieldValue;

// Adds the stored state of a returning user and a download count to the start-up chain. Tests that
// need a second start in one body call restart and SetUp themselves and must then store that state
// again.
class PreRollTest : public ChainFixture {
protected:
    // A user who passed the gate and gave consent in an earlier run.
    void passedBefore() {
        // Both keys are needed: a year without VLGDPRset is erased at the start and the gate asks
        // again. Call this before start, which loads the scene that reads them.
        w_->prefs().setInt("VLAVerification", 1990);
        w_->prefs().setInt("VLGDPRset", 1);
    }
    size_t downloads(const std::string& path) { return received(path).size(); }
};

// With the fixture's year 2026, a birth year of 2012 gives 14. That stores VLGDPRset 2 and leads
// into the game without a consent screen or a page, so the gate is the single screen reported.
TEST_F(PreRollTest, AFirstStartAsksTheYearAndGoesIntoTheGameWithoutAPage) {
    ASSERT_TRUE(start([&] { return gate.canvas->activeInHierarchy() && bridge->stopGUI; }));
    EXPECT_TRUE(received("/android/ad/pread/pread.pl").empty()) << "no request while the gate is up";
    runPacedUntil([] { return false; }, 0.3);  // the scene's dispatcher check
    chooseYear(w_, gate, 2012);
    tapOn(w_, *gate.module->playButton);
    ASSERT_TRUE(runPacedUntil([&] { return inGame(); }));
    EXPECT_EQ(w_->prefs().getInt("VLGDPRset"), 2);
    EXPECT_EQ(screens(), (std::vector<std::string>{"ageGate"}));
    EXPECT_EQ(vx::GlobalVariables::find(w_.world())->ageVerifYear, 2012);
}

TEST_F(PreRollTest, ALaterStartShowsThePageAfterTenPassesCachesItAndCloseGoesOn) {
    passedBefore();
    // Waits for the picture and not for the page, so that the frames counted below begin when the
    // picture arrives.
    ASSERT_TRUE(start([&] { return bridge->preAdImage != nullptr; }));
    const auto asked = received("/android/ad/pread/pread.pl");
    ASSERT_EQ(asked.size(), 1u);
    const FormFields& form = asked[0].fields;
    // The order of the fields is part of the request: own_apps comes first and pl last.
    EXPECT_EQ(form.front(), (std::pair<std::string, std::string>{"own_apps", ""}));
    EXPECT_EQ(fieldValue(form, "app_id"), "com.t.app");
    // The app's name "Test App" is sent in lower case and without its blank.
    EXPECT_EQ(fieldValue(form, "app_name"), "testapp");
    EXPECT_EQ(fieldValue(form, "r_adtype"), "p");
    EXPECT_EQ(form.back(), (std::pair<std::string, std::string>{"pl", "y"}));
    EXPECT_TRUE(std::filesystem::is_regular_file(cacheDir() + "/com.t.a.jpg"));
    EXPECT_EQ(bridge->myPictureName, "com.t.a");
    EXPECT_EQ(bridge->redirect_cache_id, "");
    EXPECT_FALSE(gate.canvas->activeInHierarchy()) << "a gate answered before stays away";
    EXPECT_EQ(vx::GlobalVariables::find(w_.world())->ageVerifYear, 1990);

    // The picture came at the end of a frame: ten passes count it, the eleventh draws it.
    w_.runFrames(10);
    EXPECT_FALSE(pageShown());
    w_.runFrames(1);
    ASSERT_TRUE(pageShown());
    const vx::Rect close = closeButtonRect();
    // The button's left edge lies 21 units, scaled by myProportion, from the right edge of the 540
    // wide screen. At a proportion of 1 that would be 519.
    EXPECT_NEAR(close.x, 540 - 21 * bridge->myProportion, 0.01);
    tapCloseButton();
    ASSERT_TRUE(runPacedUntil([&] { return inGame(); }));
    EXPECT_EQ(screens(), (std::vector<std::string>{"preroll"}));
    ASSERT_EQ(analytics_->events().size(), 1u);
    EXPECT_EQ(analytics_->events()[0], (vx::AnalyticsEvent{"prepostAd", "prepostad", "pread"}));
}

// Two pictures are cached but the 1280x720 screen is landscape, so the one ending in _landscape
// must be taken and the portrait one passed over.
TEST_F(PreRollTest, AFailedRequestShowsACachedPictureOfTheScreensOrientationAndItsClickRedirects) {
    passedBefore();
    setScreen(1280, 720);
    // Replaces the fault-free pages written by SetUp, so it has to come after SetUp and before the
    // start.
    serve({{"/android/ad/pread/pread.pl", {{"status", 500}}}});
    writeCached("com.a.b.jpg", pictureBytes(320, 480));
    writeCached("com.c.d_landscape.jpg", pictureBytes(480, 320));
    std::vector<std::string> opened;
    w_->platform().urlOpener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    ASSERT_TRUE(start([&] { return pageShown(); }));
    EXPECT_EQ(bridge->myPictureName, "com.c.d_landscape");
    EXPECT_EQ(bridge->redirect_cache_id, "com.c.d_landscape");

    // The click area is the page's upper half in landscape.
    w_.tap({640, 200});
    ASSERT_TRUE(runPacedUntil([&] { return inGame(); }));
    const auto asked = received("/android/ad/pread/redirect.pl");
    ASSERT_EQ(asked.size(), 1u);
    // The query carries the picture's name without _landscape, giving com.c.d, while
    // redirect_cache_id keeps the full name.
    EXPECT_EQ(asked[0].query, "com.c.d");
    EXPECT_EQ(fieldValue(asked[0].fields, "redirect_cache_id"), "com.c.d_landscape");
    EXPECT_EQ(fieldValue(asked[0].fields, "r_adtype"), "l");
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.c.d"});
    // The click's event is the second one and carries the address that was opened.
    ASSERT_EQ(analytics_->events().size(), 2u);
    EXPECT_EQ(analytics_->events()[1].parameterName, "pread_click");
    EXPECT_EQ(analytics_->events()[1].value, "market://details?id=com.c.d");
}

// Being offline touches both roads: the page request falls back to the cache, and the redirect
// after the tap fails without keeping the user from the game.
TEST_F(PreRollTest, OfflineTheCachedPictureIsShownAndAFailedRedirectStillGoesOn) {
    passedBefore();
    writeCached("com.t.a.jpg", pictureBytes(320, 480));
    net_->client().setOffline(true);
    w_.runFor(6);  // past the reachability cache
    ASSERT_TRUE(start([&] { return pageShown(); }));
    EXPECT_EQ(bridge->myPictureName, "com.t.a");
    w_.tap({270, 700});  // the click area
    ASSERT_TRUE(runPacedUntil([&] { return inGame(); }));
    EXPECT_TRUE(received("").empty());
}

TEST_F(PreRollTest, WithoutAPictureTheStartUpGoesOn) {
    struct Case {
        const char* what;
        nlohmann::json faults;
        bool offline;
    };
    // Each case breaks the chain one step later: no connection, a reply without a picture link, a
    // failed download, and a download whose bytes are no picture.
    const Case cases[] = {
        {"offline, nothing cached", nlohmann::json::object(), true},
        {"a reply without a link", {{"/android/ad/pread/pread.pl", {{"reply", "no page today"}}}}, false},
        {"a picture that fails to download", {{"/android/ad/pread/com.t.a.jpg", {{"status", 404}}}}, false},
        {"a picture that does not decode", {{"/android/ad/pread/com.t.a.jpg", {{"reply", "not a picture at all"}}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w_.restart();
        // The test framework runs SetUp once per test, so each further case calls it by hand after
        // the restart to give the new world its systems, pages and build list. The faults must
        // follow, because SetUp serves pages without faults.
        SetUp();
        passedBefore();
        serve(c.faults);
        if (c.offline) {
            net_->client().setOffline(true);
            w_.runFor(6);
        }
        ASSERT_TRUE(start([&] { return inGame(); }));
        EXPECT_TRUE(screens().empty());
        // For the undecodable picture this means that bytes which arrive complete are still kept
        // out of the cache; otherwise later starts would find them there.
        EXPECT_FALSE(std::filesystem::exists(cacheDir() + "/com.t.a.jpg")) << "nothing damaged is cached";
    }
}

TEST_F(PreRollTest, ACachedOrBuiltInPictureIsNotDownloaded) {
    passedBefore();
    writeCached("com.t.a.jpg", pictureBytes(320, 480));
    ASSERT_TRUE(start([&] { return bridge->preAdImage != nullptr; }));
    EXPECT_EQ(downloads("/android/ad/pread/com.t.a.jpg"), 0u);

    // Takes the cached copy away so that the built-in picture is the remaining source besides a
    // download.
    std::filesystem::remove(cacheDir() + "/com.t.a.jpg");
    w_.restart();
    SetUp();
    passedBefore();
    w_->resources().addText("_VorlaneBasic/pp/com.t.a.jpg", pictureBytes(320, 480));
    ASSERT_TRUE(start([&] { return bridge->preAdImage != nullptr; }));
    EXPECT_EQ(bridge->myPictureName, "com.t.a");
    EXPECT_EQ(downloads("/android/ad/pread/com.t.a.jpg"), 0u);
    // A built-in picture is used from the resources and not copied into the cache.
    EXPECT_FALSE(std::filesystem::exists(cacheDir() + "/com.t.a.jpg"));
}

// A GlobalVariables object that already exists at the start tells the bridge that the app is being
// entered again, so it asks for the post-roll page instead of the pre-roll one.
TEST_F(PreRollTest, EnteredAgainThePostRollPageQuitsAndAfterAResumeItGoesIntoTheGame) {
    for (bool resumed : {false, true}) {
        SCOPED_TRACE(resumed);
        w_.restart();
        SetUp();
        passedBefore();
        vx::SceneObject& kept = w_->createObject(std::string(vx::GlobalVariables::kObjectName));
        kept.addComponent<vx::GlobalVariables>();
        // Without this, loading the start scene would remove the object and the bridge would see a
        // first entry.
        w_->dontDestroyOnLoad(kept);
        // Going past 12 waited frames leaves the ten counting passes behind, so the page and its
        // close button have been drawn before the tap looks for the button.
        ASSERT_TRUE(start([&] { return bridge->preAdImage != nullptr && bridge->waitFrames > 12; }));
        EXPECT_EQ(bridge->prePostAd, "postad");
        EXPECT_EQ(received("/android/ad/postad/postad.pl").size(), 1u);
        EXPECT_TRUE(received("/android/ad/pread/pread.pl").empty());
        EXPECT_TRUE(vx::ScreenReport::of(w_.world()).isOpen("postroll"));
        if (resumed) {
            // Pausing and unpausing plays the resume, and the two frames let the scene react
            // before the button is tapped.
            w_->platform().setPaused(true);
            w_->platform().setPaused(false);
            w_.runFrames(2);
        }
        tapCloseButton();
        EXPECT_EQ(w_->platform().quitRequested(), !resumed);
        if (resumed) {
            EXPECT_TRUE(runPacedUntil([&] { return inGame(); }));
        }
    }
}

// No keys are stored, yet no gate appears because ageVerification is off. The page is still
// requested once, but for a family app its picture is not shown.
TEST_F(PreRollTest, AFamilyAppWithoutTheGateShowsNoPageAndGoesIntoTheGame) {
    configure = [](CallJavaBridge& b) {
        b.familyApp = true;
        b.ageVerification = false;
    };
    ASSERT_TRUE(start([&] { return inGame(); }));
    EXPECT_EQ(received("/android/ad/pread/pread.pl").size(), 1u);
    EXPECT_TRUE(screens().empty());
    EXPECT_TRUE(vx::GlobalVariables::find(w_.world())->familyApp);
}

TEST_F(PreRollTest, BackContinuesFromThePageButNotWhileTheGateIsUp) {
    ASSERT_TRUE(start([&] { return bridge->stopGUI; }));
    w_.pressKey(vx::Key::Escape);
    // Expects the time-out: 0.3 seconds pass without the game appearing, so Back did not lead past
    // the gate.
    EXPECT_FALSE(runPacedUntil([&] { return inGame(); }, 0.3));
    EXPECT_TRUE(w_->platform().quitRequested()) << "Back on the gate quits the app";

    // The second half needs a new world, where the quit request and the open gate of the first
    // half are gone.
    w_.restart();
    SetUp();
    passedBefore();
    ASSERT_TRUE(start([&] { return pageShown(); }));
    w_.pressKey(vx::Key::Escape);
    EXPECT_TRUE(runPacedUntil([&] { return inGame(); }));
}

// A screen size with the type letter and the picture name it must lead to.
struct Orientation {
    int width, height;
    const char* type;
    const char* picture;
};

void PrintTo(const Orientation& o, std::ostream* os) { *os << o.width << "x" << o.height; }

class OrientationTest : public PreRollTest, public ::testing::WithParamInterface<Orientation> {};

// A screen wider than high asks for type "l" and gets the _landscape picture; the others ask for
// "p". For example 2048x1536 is landscape and 1536x2048 portrait.
TEST_P(OrientationTest, TheScreensShapeChoosesThePicture) {
    passedBefore();
    setScreen(GetParam().width, GetParam().height);
    ASSERT_TRUE(start([&] { return bridge->preAdImage != nullptr; }));
    EXPECT_EQ(bridge->requestedAdType, GetParam().type);
    EXPECT_EQ(bridge->myPictureName, GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(Screens, OrientationTest,
                         ::testing::Values(Orientation{540, 960, "p", "com.t.a"}, Orientation{1280, 720, "l", "com.t.a_landscape"},
                                           Orientation{1536, 2048, "p", "com.t.a"},
                                           Orientation{2048, 1536, "l", "com.t.a_landscape"}),
                         [](const ::testing::TestParamInfo<Orientation>& info) {
                             // Gives names such as 540x960. Test names may hold letters, digits
                             // and underscores, so the sizes are joined by an x.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace VorlaneBridge::test
