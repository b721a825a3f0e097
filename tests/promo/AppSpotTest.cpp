/*
 * Runs the promoted-app icon against a local server, from the list request to the tap that opens a
 * store page. The fixture writes a list of two apps and their pictures, and each test builds a
 * menu in which the pre-download fills the global variables and the icon then takes a picture from
 * them. The tests wait until the icon has finished growing before they read its state. They cover
 * one list request shared by two menus, icons read back from the disk cache after a restart, a
 * double tap, and the limits of the pulse.
 */
#include "promo/appSpot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/gfx/Texture.h"
#include "promo/appSpotPreDownload.h"
#include "shell/GlobalVariables.h"
#include "tests/web/WebFixture.h"
#include "web/ClickReport.h"
#include "web/VLSave.h"

namespace VorlaneWeb::test {
namespace {

const char* kList = "/android/ad/appspot/appspot_list.pl";

// An icon as the server keeps them: 128 x 128.
std::string pngOf(vx::Color color) {
    vx::Texture t(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) t.setPixel(x, y, color);
    std::vector<uint8_t> png;
    EXPECT_TRUE(t.encodePng(png));
    return {png.begin(), png.end()};
}

// The menu's app icon with the pre-download of the list, against a server that promotes two apps.
class AppSpotTest : public WebFixture {
protected:
    // The list, its reload period and both pictures are in place before a test builds the menu, so
    // the first request already finds them. The two plain colours give the apps different
    // pictures.
    void SetUp() override {
        WebFixture::SetUp();
        writeContent({{"appspot", {{"reload_seconds", 600}, {"apps", {"com.t.a", "com.t.b"}}}}});
        writePicture("appspot/com.t.a.png", pngOf({1, 0, 0, 1}));
        writePicture("appspot/com.t.b.png", pngOf({0, 0, 1, 1}));
    }

    // Creates the global variables first, then the pre-download that fills them, then the icon
    // that reads them. Each call points global_ at the newly created object, which a test needs
    // after a restart, when the earlier pointer no longer belongs to the running world.
    vx::appSpot& buildMenu() {
        global_ = &w_->createObject(std::string(vx::GlobalVariables::kObjectName)).addComponent<vx::GlobalVariables>();
        w_->createObject("App Spot PreDownload").addComponent<vx::appSpotPreDownload>();
        auto& spot = w_->createObject(std::string(vx::appSpot::kObjectName)).addComponent<vx::appSpot>();
        spot.LeftMiddle = true;
        spot.iconSize = 24;
        return spot;
    }

    // The icon counts as shown only when its growing phase is over as well, so that taps and pulse
    // measurements start from a settled state. The result is false if that does not happen within
    // the limit of 8.
    bool shown(vx::appSpot& spot) {
        return runPacedUntil([&] { return spot.appSpotShow && !spot.IconGrowLoadON; }, 8);
    }

    vx::GlobalVariables* global_ = nullptr;
};

TEST_F(AppSpotTest, TheListComesOnceAndTheIconFromThePreDownloadedPictures) {
    vx::appSpot& spot = buildMenu();
    ASSERT_TRUE(shown(spot));
    EXPECT_EQ(received(kList).size(), 1u);
    EXPECT_EQ(global_->appSpotlistArrayAndroid, (std::vector<std::string>{"com.t.a", "com.t.b"}));
    EXPECT_EQ(global_->appSpotNumberAndroid, 600);
    ASSERT_EQ(global_->appSpotsImgAndroid.size(), 2u);
    // Which of the two apps is picked is left open, so either picture is accepted, but it must be
    // the very texture held in the global array.
    EXPECT_TRUE(spot.tempImage == global_->appSpotsImgAndroid[0] || spot.tempImage == global_->appSpotsImgAndroid[1]);
    // The 600 written as reload_seconds has travelled through the list reply and the global
    // variables to the icon's own waiting time.
    EXPECT_EQ(spot.waitTimeNextReload, 600);

    // The next menu scene brings its own pre-download: it gives way to the one kept across loads.
    w_->createObject("App Spot PreDownload").addComponent<vx::appSpotPreDownload>();
    auto& again = w_->createObject(std::string(vx::appSpot::kObjectName)).addComponent<vx::appSpot>();
    ASSERT_TRUE(shown(again));
    std::vector<vx::appSpotPreDownload*> downloads;
    w_->findObjectsOfType(downloads);
    EXPECT_EQ(downloads.size(), 1u);
    // Still one request in total: the second icon was served from the list the first menu had
    // already fetched.
    EXPECT_EQ(received(kList).size(), 1u);
}

TEST_F(AppSpotTest, TheNextRunTakesTheIconsFromTheCacheWhenTheServerHasNone) {
    ASSERT_TRUE(shown(buildMenu()));
    // The cache files are checked before the server's pictures are deleted; otherwise a failure
    // after the restart could not be told from a cache that was never written.
    const std::string cache = VLSave::createdirectories(w_.world(), "appspot");
    for (const char* app : {"com.t.a", "com.t.b"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(cache) / (std::string(app) + ".png"))) << cache << app;
    std::filesystem::remove_all(contentDir() / "pictures");

    w_.restart();
    // The restart brings a new world, so the network system and the ad server's address have to be
    // set again before the menu is built and sends its first request.
    net_ = &w_->addSystem(std::make_unique<vx::NetSystem>());
    ServerHosts::of(w_.world()).androidAdServer = server_->url();
    vx::appSpot& spot = buildMenu();
    ASSERT_TRUE(shown(spot));
    ASSERT_EQ(global_->appSpotsImgAndroid.size(), 2u);
    EXPECT_TRUE(global_->appSpotsImgAndroid[0] && global_->appSpotsImgAndroid[1]);
}

TEST_F(AppSpotTest, ATapOpensTheStorePageOnceThroughTheRedirect) {
    vx::appSpot& spot = buildMenu();
    ASSERT_TRUE(shown(spot));
    // Drops the four characters of ".png": "com.t.a.png" becomes "com.t.a", the form used in the
    // store address and the click report.
    const std::string app = spot.myPictureName.substr(0, spot.myPictureName.size() - 4);
    // The rectangle is in quarter pixels while the icon pulses.
    const vx::Rect r = spot.rectIcon;
    // The centre is taken first and then scaled down to screen pixels. With x = 400 and width = 96
    // it is (400 + 48) / 4 = 112.
    const vx::Vec2 centre{(r.x + r.width / 2) / 4, (r.y + r.height / 2) / 4};
    // Two taps as a finger gives them, each longer than a pulse step.
    for (int i = 0; i < 2; ++i) {
        w_.touchDown(centre);
        w_.runFrames(6);
        w_.touchUp(centre);
        w_.runFrames(1);
    }
    ASSERT_TRUE(runPacedUntil([&] { return !w_->platform().openedUrls.empty(); }));
    // The extra frames leave time for a second page to open. Without them the comparison below
    // could pass before the second tap had any effect.
    w_.runFrames(30);
    EXPECT_EQ(w_->platform().openedUrls, std::vector<std::string>{"market://details?id=" + app});
    const auto sent = received("/android/ad/appspot/redirect.pl");
    ASSERT_EQ(sent.size(), 1u);
    // The redirect request carries the picture name including ".png", while the opened address and
    // the report's item carry the bare app name.
    EXPECT_EQ(vx::server::fieldValue(sent[0].fields, "redirect_id"), app + ".png");
    ASSERT_EQ(ClickReport::of(w_.world()).entries().size(), 1u);
    EXPECT_EQ(ClickReport::of(w_.world()).entries()[0].item, app);
}

TEST_F(AppSpotTest, TheIconPulsesWithinItsAmplitudeAndTheOtherPlatformsRest) {
    vx::appSpot& spot = buildMenu();
    auto& ios = w_->createObject("App Spot IOS Free").addComponent<vx::appSpot>();
    ASSERT_TRUE(shown(spot));
    // The pulse size is scaled by myProportion here so that it can be compared with iconGrow.
    const float amplitude = spot.IconPulseSize * spot.myProportion;
    float low = 0, high = 0;
    bool shrank = false;
    for (int i = 0; i < 600; ++i) {
        w_.runFrames(1);
        low = std::min(low, spot.iconGrow);
        high = std::max(high, spot.iconGrow);
        shrank |= spot.minusState;
    }
    EXPECT_TRUE(shrank);
    // The growth may pass the amplitude by at most one step before it turns. With an amplitude of
    // 2 and a step of 0.3, the highest value lies between 2 and 2.3, and the lowest between -2.3
    // and -2. Since low and high start at 0, an icon that never pulsed would fail both sides.
    EXPECT_GE(high, amplitude);
    EXPECT_LE(high, amplitude + spot.growPerFrame);
    EXPECT_LE(low, -amplitude);
    EXPECT_GE(low, -amplitude - spot.growPerFrame);
    EXPECT_FALSE(ios.appSpotActive);
    EXPECT_FALSE(ios.appSpotShow);
}

}  // namespace
}  // namespace VorlaneWeb::test
