/*
 * Prepares pictures, ad-unit answers and a two-scene build list before each banner test, and gives
 * tests short ways to reach and observe the banners. SetUp() only registers the scenes; the banner
 * objects exist once openMenu() has loaded scene 0, so manager() and the provider accessors depend
 * on that call. A test that needs other server answers calls setBannerUnits() before it opens the
 * menu, then polls onScreen() through showing() while frames run. Afterwards loadsOf() tells what
 * the server was asked for and summary() what the manager recorded.
 */
#pragma once
// A test world with the banner objects as a scene sets them up: build scene 0 "menu" (banners
// allowed, a bottom placement), build scene 1 "silent" (listed in dontShowBannerOnLevel). The
// server's ad network fills the two banner units with short loads; the house-ads endpoint
// serves one downloaded banner.
#include <nlohmann/json.hpp>

#include "ads/banner/BannerObjects.h"
#include "ads/banner/VorlaneAdMobAndroidIOSAdapter.h"
#include "ads/banner/VorlaneAdsManager.h"
#include "ads/banner/VorlaneAdxAdapter.h"
#include "ads/banner/VorlaneBanner.h"
#include "ads/banner/VorlaneBannerController.h"
#include "ads/banner/VorlaneHouseAd.h"
#include "engine/core/World.h"
#include "engine/sdk/BannerView.h"
#include "tests/ads/AdsFixture.h"

namespace vx::test {

class BannerFixture : public AdsFixture {
public:
    static constexpr const char* kAdxBanner = "vxads-unit/adx-banner/default";
    static constexpr const char* kNetworkBanner = "vxads-unit/banner/default";

protected:
    void SetUp() override {
        AdsFixture::SetUp();
        writePicture("adnetwork/banner.png", pngBytes({0.1f, 0.6f, 0.9f, 1}, 320, 50));
        writePicture("houseads/com.t.banner.png", pngBytes({0.9f, 0.6f, 0.1f, 1}, 320, 50));
        setBannerUnits(1, 1);
        // Must exist before scene 0 is loaded, because buildMenu() hands this pointer to the
        // built-in banner.
        housePicture_ = std::make_shared<Texture>(640, 100);
        housePicture_->fill({0.2f, 0.9f, 0.2f, 1});
        w_->setBuildList({{"menu", [this](World& w) { buildMenu(w); }}, {"silent", [](World&) {}}});
    }

    // Opens the menu scene: its load starts the first order pass.
    void openMenu() {
        w_->loadScene(0);
        w_.runFrames(1);
    }

    // A fill of 1 serves the picture; tests pass 0 to make the load fail.
    static nlohmann::json bannerUnit(double fill, int delayMs = 0) {
        return {{"banner", true}, {"fill_rate", fill}, {"delay_ms", delayMs}, {"failure", "No fill"},
                {"picture", "adnetwork/banner.png"}, {"title", "Banner"}, {"click", "market://details?id=com.t.banner"}};
    }
    // The delay applies to the exchange unit only, so a test can stall that provider while the
    // network one answers at once.
    void setBannerUnits(double adxFill, double networkFill, int adxDelayMs = 0) {
        writeContent({{"adnetwork", {{"units", {{kAdxBanner, bannerUnit(adxFill, adxDelayMs)}, {kNetworkBanner, bannerUnit(networkFill)}}}}},
                      {"houseads", {{"banners", {"houseads/com.t.banner.png"}}}}});
    }

    // Runs again on each load of scene 0, so a reload creates a second set of banner objects
    // beside any that survived the load.
    void buildMenu(World& w) {
        BannerObjectsSetup setup;
        setup.dontShowBannerOnLevel = {1};
        setup.housePictures = {housePicture_};
        setup.houseLinks = {"com.t.house"};
        addBannerObjects(w, setup);
        w.createObject("placement").addComponent<VorlaneBannerController>();
    }

    // Looked up by name on each call, so no reference goes stale across a scene load.
    VorlaneAdsManager& manager() {
        return *w_->find(VorlaneAdsManager::kObjectName)->getComponent<VorlaneAdsManager>();
    }
    VorlaneAdxAdapter& adx() { return *manager().adxBannerScript; }
    VorlaneAdMobAndroidIOSAdapter& admob() { return *manager().adMobBannerAndroidScript; }
    VorlaneBanner& downloaded() { return *manager().VorlaneBannerScript; }
    VorlaneHouseAd& house() { return *manager().VorlaneHouseAdScript; }

    // The providers whose banners are on the screen.
    std::vector<std::string> onScreen() {
        std::vector<std::string> names;
        // The names come in this fixed order, whichever banner appeared first.
        for (BannerProvider* p : std::initializer_list<BannerProvider*>{&adx(), &admob(), &downloaded(), &house()})
            if (p->bannerOnScreen()) names.emplace_back(p->providerName());
        return names;
    }
    // The named provider must be the only one on screen: a second visible banner keeps the wait
    // going just as an empty screen does.
    bool showing(const std::string& provider) {
        return runPacedUntil([&] { return onScreen() == std::vector<std::string>{provider}; }, 6);
    }
    // Counts requests that reached the server, so a load answered with a failure counts too.
    size_t loadsOf(const std::string& unit) {
        size_t n = 0;
        for (const server::Event& e : received("/adnetwork/load"))
            if (field(e, "ad_unit") == unit) ++n;
        return n;
    }
    nlohmann::json summary() {
        nlohmann::json out;
        manager().writeSummary(out);
        return out;
    }

    TexturePtr housePicture_;
};

}  // namespace vx::test
