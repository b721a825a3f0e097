/*
 * Downloads a banner picture for each show or refresh, draws it in the GUI pass and follows a
 * click through the redirect request. ShowAd and RefreshAd both go through createBanner, which
 * starts the download task; that task waits for the shared web retrieval and then sets the flags
 * that CheckAd, bannerOnScreen and onGui read. RemoveAd works on the same flags, so it can
 * overrule a download that is still running.
 */
#include "ads/banner/VorlaneBanner.h"

#include "ads/banner/BannerTrace.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "shell/GlobalVariables.h"
#include "web/AppQueryForm.h"
#include "web/ServerHosts.h"
#include "web/VLWeb.h"
#include "web/getRedirect.h"

namespace vx {

void VorlaneBanner::trace(std::string_view text) {
    if (printDebug) bannerTrace(world(), {true, true}, "", text);
}

// At creation rather than first start: the manager may ask for a banner in the frame the
// object is made, before it has started.
void VorlaneBanner::awake() {
    const Platform& platform = world().platform();
    sWidth = static_cast<float>(platform.screenWidth);
    sHeigth = static_cast<float>(platform.screenHeight);
    placingx = sWidth / 2;
    placingy = sHeigth / 2;
    // Gives onGui a texture to pass on before the first download has delivered one.
    tempImage = std::make_shared<Texture>(320, 50);
    const std::string& server = VorlaneWeb::ServerHosts::of(world()).androidAdServer;
    if (myBannerUrlAndroid.empty()) myBannerUrlAndroid = server + std::string(kBannerPath);
    if (myRedirectURLAndroid.empty()) myRedirectURLAndroid = server + std::string(kRedirectPath);
    myBannerUrl = myBannerUrlAndroid;
    myRedirectURL = myRedirectURLAndroid;
}

int VorlaneBanner::anchorIndex() const {
    // The position in this list is the anchor index: MiddleTop is 1 and MiddleBottom is 7, so with
    // both set the loop ends on 7.
    const bool flags[] = {LeftTop, MiddleTop, RightTop, LeftMiddle, Middle, RightMiddle, LeftBottom, MiddleBottom, RightBottom};
    int index = -1;
    for (int i = 0; i < 9; ++i)
        if (flags[i]) index = i;
    return index;
}

void VorlaneBanner::createBanner() {
    _bannerCreated = true;
    // A zero size makes bannerOnScreen report false and holds back the layout in onGui until the
    // new picture has its measurements.
    imageWidth = imageHeight = 0;
    trace("Vorlane Banner --- create banner");
    // One download at a time: a new show replaces the one still running.
    if (downloadTask_) stopTask(downloadTask_);
    // The stopped task can no longer reach its own cleanup at the end of download(), so its
    // retrieval is ended here.
    if (retrieval_) retrieval_->destroyInstance();
    downloadTask_ = startTask(download());
}

Task VorlaneBanner::download() {
    trace("Vorlane Banner --- download started");
    loadingStatus = true;
    const GlobalVariables* global = GlobalVariables::find(world());
    if (!global) co_return;
    Form form = VorlaneWeb::appQueryForm(global->global_app_query);
    form.emplace_back("pl", "y");
    VorlaneWeb::VLWeb& started = VorlaneWeb::VLWeb::Instance(world());
    started.retrieveImage(myBannerUrl, form, 2, 7, true);
    retrieval_ = ref(started);
    while (retrieval_ && !retrieval_->status) co_await endOfFrame();
    // The wait also ends when the retrieval object disappears; there is then no result to read.
    if (!retrieval_) co_return;
    // A retrieval that finishes without an error but also without a picture counts as failed too.
    if (retrieval_->error || !retrieval_->imageResult) {
        imageWidth = imageHeight = 0;
        error = true;
        trace("Vorlane Banner---t create banner - i have NO connection : " + retrieval_->error.value_or("no picture"));
    } else {
        ++downloads_;
        myPictureName = retrieval_->filename;
        tempImage = retrieval_->imageResult;
        // Clamping keeps the opposite edge from bleeding in when the picture is scaled.
        tempImage->wrapMode = WrapMode::Clamp;
        tempImage->apply();
        imageWidth = static_cast<float>(tempImage->width());
        imageHeight = static_cast<float>(tempImage->height());
        _bannerCreated = true;
        bannerShowed = true;
        // A removal during the download keeps the banner off the screen.
        if (loadingStatus) showBanner = true;
        // Reports the finished download, not visibility: it is set even when a removal kept
        // showBanner off.
        adOK = true;
    }
    retrieval_->destroyInstance();
    retrieval_ = {};
    loadingStatus = false;
    // Zero tells createBanner that there is no task left to stop.
    downloadTask_ = 0;
}

// The retrieval outlives scene loads on its own, so it goes with the banner.
void VorlaneBanner::onDestroy() {
    if (retrieval_) retrieval_->destroyInstance();
}

void VorlaneBanner::ShowAd() {
    error = false;
    adOK = false;
    createBanner();
}

// Unlike ShowAd this keeps adOK, so after an earlier success CheckAd still answers "adOK" while
// the replacement loads.
void VorlaneBanner::RefreshAd() {
    error = false;
    createBanner();
}

void VorlaneBanner::RemoveAd() {
    error = false;
    showBanner = false;
    // The download itself is not stopped; it finishes and stores its picture, but with this flag
    // down it leaves showBanner alone.
    loadingStatus = false;
}

std::string VorlaneBanner::CheckAd() {
    // The error goes first because a failed refresh can leave adOK set from the download before
    // it.
    if (error) return "error";
    return adOK ? "adOK" : "adNotOK";
}

void VorlaneBanner::SetPosition(std::string_view position) {
    // Text other than "top" or "bottom" leaves all nine flags down, and anchorIndex then returns
    // -1.
    LeftTop = MiddleTop = RightTop = LeftMiddle = Middle = RightMiddle = LeftBottom = MiddleBottom = RightBottom = false;
    if (position == "top") MiddleTop = true;
    else if (position == "bottom") MiddleBottom = true;
}

void VorlaneBanner::onGui() {
    // Handled before the visibility check, so the "Show VlB" button can still be reached while the
    // banner is hidden.
    if (showTestGUIButtons) {
        Gui& gui = world().gui();
        gui.depth = setToFront;
        if (gui.button({250, 147, 90, 50}, "Hide VlB")) showBanner = false;
        if (gui.button({250, 200, 90, 50}, "Show VlB")) showBanner = true;
    }
    if (!_bannerCreated || !showBanner) return;
    Drawing d;
    d.marker = "vli";
    d.anchor = anchorIndex();
    d.width = bannerSizeWidth;
    d.height = bannerSizeHeight;
    d.image = tempImage;
    d.depth = setToFront;
    d.layOutNow = imageWidth > 0 && imageHeight > 0;
    if (drawBanner(d)) click();
}

void VorlaneBanner::click() {
    trace("Vorlane Banner CLICKED myRedirectURL=" + myRedirectURL + "///myPictureName=" + myPictureName);
    bannerShowed = true;
    VorlaneWeb::RedirectRequest request;
    request.endpoint = myRedirectURL;
    // The picture's file name identifies the clicked banner to the server, both as the query and
    // as redirect_id.
    request.query = myPictureName;
    request.ownFields = {{"redirect_id", myPictureName}, {"pl", "y"}};
    request.timeout1 = 2;
    request.timeout2 = 5;
    request.keepAcrossLoads = true;
    startTask(VorlaneWeb::getRedirect(world(), std::move(request)));
}

}  // namespace vx
