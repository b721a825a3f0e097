/*
 * Keeps one SDK banner view in step with the provider contract. ShowAd(), RefreshAd() and
 * SetPosition() create, reload or rebuild the view, the SDK's events then update adOK, adLoaded
 * and error, and CheckAd() turns the flags into the answer the manager polls. CheckAd() also
 * carries out the rebuild after a rotation or a scene load, so that happens only while someone
 * keeps calling it. Away from Android and iOS no view is made and an error is reported instead.
 */
#include "ads/banner/SdkBannerAdapter.h"

#include <algorithm>
#include <cmath>

#include "ads/banner/BannerTrace.h"
#include "ads/banner/VorlaneAdsManager.h"
#include "shell/Calendar.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "shell/GlobalVariables.h"

namespace vx {

bool SdkBannerAdapter::onPhone() const {
    const RuntimePlatform p = world().platform().runtimePlatform;
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::string SdkBannerAdapter::orientationName() const {
    const Platform& platform = world().platform();
    return platform.screenWidth > platform.screenHeight ? "Landscape" : "Portrait";
}

void SdkBannerAdapter::trace(std::string_view text) {
    if (tracing()) bannerTrace(world(), {true, false}, "", text);
}

// _bannerCreated is set as soon as creation is tried, while adLoaded has to wait for the loaded
// event. On other platforms error is set, so the next CheckAd() answers "error" and the manager
// moves on.
void SdkBannerAdapter::createBanner() {
    _bannerCreated = true;
    adLoaded = false;
    if (onPhone()) createView();
    else error = true;
}

void SdkBannerAdapter::createView() {
    // The view this one replaces goes for good: a rebuilt banner never leaves its old view behind.
    if (bannerView) bannerView->destroy();
    bannerView = sdk::BannerView::create(world(), unitForNewView(), bannerFormat, placement);
    // Subscribed before loadAd(), so that no event of the load can be missed.
    subscribe(*bannerView);
    bannerView->loadAd(request());
    levelWasLoaded = false;
}

void SdkBannerAdapter::subscribe(sdk::BannerView& view) {
    // self is only compared, never dereferenced, so the handlers neither own the view nor depend
    // on it being alive.
    const sdk::BannerView* self = &view;
    // Events of a view that has since been replaced say nothing about the current one.
    auto current = [this, self] { return bannerView.get() == self; };
    view.events.loaded.add(lifeToken(), [this, current] {
        if (!current()) return;
        error = false;
        adOK = true;
        adLoaded = true;
        // This count is the bannerSerial(), so the manager records each finished load as a new
        // showing.
        ++loads_;
        trace(std::string(marker()) + " banner loaded");
        // A load can finish after the manager has moved on to another provider. ShouldIBeActive()
        // then calls RemoveAd() on this adapter, which hides the view and clears the adOK set
        // above.
        if (SceneObject* parent = object().parent())
            if (auto* manager = parent->getComponent<VorlaneAdsManager>()) manager->ShouldIBeActive(marker());
    });
    view.events.failedToLoad.add(lifeToken(), [this, current](const std::string& message) {
        if (!current()) return;
        trace(std::string(marker()) + " banner failed to load: " + message);
        error = true;
        adLoaded = false;
        bannerView->hide();
        bannerView->destroy();
        bannerView.reset();
        _bannerCreated = false;
    });
    view.events.opening.add(lifeToken(), [this, current] {
        if (!current()) return;
        error = false;
        adOK = true;
    });
    view.events.closed.add(lifeToken(), [this] { trace(std::string(marker()) + " banner closed"); });
    view.events.leavingApplication.add(lifeToken(), [this] { trace(std::string(marker()) + " banner left the application"); });
}

void SdkBannerAdapter::hideView() {
    if (bannerView) bannerView->hide();
}

// An existing view gets a new request and is shown, or is rebuilt when the orientation differs
// from that of the last show or removal. Without a view adOK goes to false, and CheckAd() answers
// "adNotOK" until the SDK reports the banner.
void SdkBannerAdapter::ShowAd() {
    myOrientation = orientationName();
    error = false;
    if (_bannerCreated && onPhone() && bannerView) {
        adOK = true;
        if (previousOrientation != myOrientation) {
            hideView();
            createBanner();
        } else {
            bannerView->loadAd(request());
        }
        if (bannerView) bannerView->show();
    } else {
        adOK = false;
        createBanner();
    }
    previousOrientation = myOrientation;
}

void SdkBannerAdapter::RemoveAd() {
    error = false;
    if (_bannerCreated && onPhone()) hideView();
    adOK = false;
    previousOrientation = orientationName();
    // An empty orientation matches neither name, so the next CheckAd() on a screen that is not
    // square rebuilds the banner. That is how it returns when the manager allows ads again after
    // suppressing them.
    myOrientation.clear();
}

void SdkBannerAdapter::RefreshAd() {
    error = false;
    if (_bannerCreated && onPhone() && bannerView) {
        adOK = true;
        bannerView->loadAd(request());
        bannerView->show();
    } else {
        adOK = false;
        createBanner();
    }
}

void SdkBannerAdapter::recreate() {
    if (_bannerCreated && onPhone()) {
        // Nothing shows until the new view has loaded.
        adOK = false;
        hideView();
        createBanner();
    }
    levelWasLoaded = false;
}

// A failure is answered before anything else, so a failed banner is not rebuilt from here. A
// square screen counts as neither orientation and causes no rebuild. After a rebuild adOK is false
// until the new view reports back.
std::string SdkBannerAdapter::CheckAd() {
    if (error) return "error";
    const Platform& platform = world().platform();
    const bool landscape = platform.screenWidth > platform.screenHeight;
    const bool portrait = platform.screenHeight > platform.screenWidth;
    if (landscape && myOrientation != "Landscape") {
        myOrientation = "Landscape";
        recreate();
    } else if (portrait && myOrientation != "Portrait") {
        myOrientation = "Portrait";
        recreate();
    } else if ((portrait || landscape) && levelWasLoaded) {
        recreate();
    }
    return adOK ? "adOK" : "adNotOK";
}

void SdkBannerAdapter::SetPosition(std::string_view position) {
    if (bannerView && position == "nobanner") {
        bannerView->hide();
        return;
    }
    sdk::AdPosition wanted;
    if (position == "top") wanted = sdk::AdPosition::Top;
    else if (position == "bottom") wanted = sdk::AdPosition::Bottom;
    else return;
    // The position is given to a view when it is created, so a change needs a new view, and an
    // unchanged position must return here to avoid a needless reload.
    if (wanted == placement) return;
    placement = wanted;
    error = false;
    if (_bannerCreated && onPhone()) {
        adOK = true;
        hideView();
        createBanner();
    }
}

// The family mark is added whether or not the age is verified; the age extras need a verified age,
// and without the global variables nobody counts as verified. Age is a plain difference of years,
// so it can be one too high before the birthday. For example, 10 gives the child-directed tag and
// "PG", 15 the consent tag and "T", 16 no tag and "T".
sdk::AdRequestBuilder& SdkBannerAdapter::addAgeExtras(World& world, sdk::AdRequestBuilder& builder) {
    const SceneObject* globalObject = world.find(GlobalVariables::kObjectName);
    const GlobalVariables* global = globalObject ? globalObject->getComponent<GlobalVariables>() : nullptr;
    const bool familyApp = global && global->familyApp;
    const int birthYear = global ? global->ageVerifYear : 1900;
    const bool verified = global && global->ageVerification;
    const int years = currentYear(world) - birthYear;
    if (familyApp) builder.addExtra("is_designed_for_families", "true");
    if (!verified) return builder;
    if (years < 13 || global->TagForChildDirectedTreatment) builder.tagForChildDirectedTreatment(true);
    else if (years <= 15) builder.addExtra("tag_for_under_age_of_consent", "true");
    builder.addExtra("max_ad_content_rating", years < 7 ? "G" : years < 12 ? "PG" : years < 18 ? "T" : "MA");
    return builder;
}

sdk::AdRequest SdkBannerAdapter::request() {
    if (testRequests()) return testRequest();
    sdk::AdRequestBuilder builder;
    return addAgeExtras(world(), builder).build();
}

void SdkBannerAdapter::onEnable() {
    // Only a flag is set here; the rebuild waits for the next CheckAd(), and creating a view
    // clears the flag.
    sceneLoaded_ = world().sceneLoaded.add([this](const SceneInfo&) { levelWasLoaded = true; });
}

void SdkBannerAdapter::onDisable() { sceneLoaded_.disconnect(); }

void SdkBannerAdapter::onGui() {
    if (!adOK || !adLoaded) return;
    Gui& gui = world().gui();
    gui.depth = kMarkerDepth;
    const float w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
    GuiStyle style;
    // The font is 2.5 % of the smaller screen side: 1920 x 1080 gives min(48, 27) = 27.
    style.fontSize = std::min(static_cast<int>(std::floor(w * 25 / 1000)), static_cast<int>(std::floor(h * 25 / 1000)));
    style.textColor = {0.9f, 0.9f, 0.9f, 1};
    gui.color = {1, 1, 1, 0.5f};
    const float y = placement == sdk::AdPosition::Bottom ? h - static_cast<float>(style.fontSize) - 1 : 0;
    drawBackground(y);
    // Set again because an override of drawBackground() may have changed the GUI colour.
    gui.color = {1, 1, 1, 0.5f};
    gui.label({0, y, 200, 20}, marker() == "adx" ? "xda" : "mda", style);
}

void SdkBannerAdapter::onDestroy() {
    // The app's end: the view goes with the adapter.
    if (bannerView) {
        bannerView->hide();
        bannerView->destroy();
        bannerView.reset();
    }
    adLoaded = false;
    _bannerCreated = false;
}

}  // namespace vx
