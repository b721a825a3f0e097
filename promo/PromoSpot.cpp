/*
 * Shows one promoted entry at a time, picks another after a waiting period and asks for its link
 * on a click. awake() works out the variant and addresses, start() decides whether the object
 * takes part, and createIconList() gets the names (from GlobalVariables, a running pre-download or
 * the server), draws one and finds its icon. The weighted list is built once and reused by later
 * picks. spinnerAndReload() has to be called regularly: it starts those later picks, draws the
 * spinner and times out the loading state that click() sets.
 */
#include "promo/PromoSpot.h"

#include <algorithm>
#include <memory>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "promo/PromoIcon.h"
#include "promo/PromoList.h"
#include "promo/PromoPreDownload.h"
#include "shell/GlobalVariables.h"
#include "web/VLWeb.h"

namespace vx {

void PromoSpot::awake() {
    tempImage = std::make_shared<Texture>(128, 128);
    // Comes first because this object's own endpoints and copyGlobalLists() both depend on
    // variant_.
    variant_ = promoVariantOf(kind_, object().name());
    const PromoEndpoints android = promoEndpoints(world(), kind_, PromoVariant::Android);
    const PromoEndpoints ios = promoEndpoints(world(), kind_, PromoVariant::IOS);
    const PromoEndpoints windows = promoEndpoints(world(), kind_, PromoVariant::Windows);
    myIconUrlAndroid = android.iconBase;
    myIconListAndroid = android.list;
    myRedirectURLAndroid = android.redirect;
    myIconUrlIOS = ios.iconBase;
    myIconListIOS = ios.list;
    myRedirectURLIOS = ios.redirect;
    myIconUrlWindows = windows.iconBase;
    myIconListWindows = windows.list;
    myRedirectURLWindows = windows.redirect;
    const PromoEndpoints mine = promoEndpoints(world(), kind_, variant_);
    myIconUrl = mine.iconBase;
    myIconList = mine.list;
    myRedirectURL = mine.redirect;
    if (GlobalVariables::find(world())) {
        // A provisional value: start() sets the flag again from the variant.
        activeFlag() = true;
        copyGlobalLists();
    }
}

void PromoSpot::copyGlobalLists() {
    GlobalVariables* global = GlobalVariables::find(world());
    if (!global) return;
    PromoGlobalLists lists = promoGlobalLists(*global, kind_, variant_);
    // A copy, so names that a pre-download publishes later are not seen until this runs again.
    listArray = lists.names;
    spotNumber() = lists.number;
}

void PromoSpot::start() {
    const GlobalVariables* global = GlobalVariables::find(world());
    if (!global) return;
    // Only the Android paths are served; an object that names another platform (or none) rests.
    activeFlag() = variant_ == PromoVariant::Android;
    if (global->familyApp && DeactivateOnFamilyApp) {
        object().setActive(false);
        return;
    }
    if (!activeFlag()) return;
    // The waiting period counts from here, so spinnerAndReload() does not launch a second pick at
    // once.
    timerForReload = world().time().realtimeSinceStartup();
    startTask(createIconList());
}

void PromoSpot::onApplicationPause(bool paused) {
    // Coming back to the app ends the loading state, so the spinner goes and the icon takes clicks
    // again.
    if (!paused) loading = false;
}

Task PromoSpot::createIconList() {
    const Form form = promoListForm(world());
    co_await seconds(2);
    pickStarted();
    // Stays unset when no names were found, so the next reload tries the sources again; once it is
    // filled, later picks skip them.
    if (!listArrayPrioClean) {
        if (listArray.empty()) co_await waitForPreDownload();
        if (listArray.empty()) {
            co_await fetchList(form);
        } else if (spotNumber() > 10) {
            // A period of 30 becomes a wait of 30 seconds; 10 or less leaves waitTimeNextReload as
            // it was.
            waitTimeNextReload = static_cast<float>(spotNumber());
        }
        if (!listArray.empty()) listArrayPrioClean = weightedPickList(listArray);
    }
    if (listArray.empty() || !listArrayPrioClean || listArrayPrioClean->empty()) co_return;

    const std::vector<std::string>& picks = *listArrayPrioClean;
    const std::string entry = picks[static_cast<size_t>(world().random().range(0, static_cast<int>(picks.size())))];
    const std::string picture = entry + ".png";
    const std::string address = myIconUrl + picture;
    TexturePtr icon = preDownloadedIcon(entry);
    if (!icon) {
        auto loaded = std::make_shared<TexturePtr>();
        // Named first: a braced temporary in a co_await's arguments is destroyed twice by GCC 12.
        PromoIconRequest request{promoIconPlace(kind_), picture, address, form, 0.1};
        co_await loadPromoIcon(world(), std::move(request), loaded);
        icon = *loaded;
    }
    // A pick without a picture keeps what is on screen, and its click target with it.
    if (!icon) {
        trace("no icon for " + entry + " - something wrong on the server?");
        co_return;
    }
    myPictureName = picture;
    tempImage = icon;
    // The texture may be the one held in GlobalVariables, in which case this setting reaches its
    // other users too.
    tempImage->wrapMode = WrapMode::Clamp;
    tempImage->apply();
    iconReady(address);
}

// Once per app run: a pre-download still busy with the list is waited for instead of asking
// the server a second time.
Task PromoSpot::waitForPreDownload() {
    // Looked up anew each frame: the pre-download may be destroyed during the wait, which ends the
    // loop just as done does.
    while (const PromoPreDownload* running = preDownload()) {
        if (running->done) break;
        co_await endOfFrame();
    }
    // Takes over the published names; if there are still none, createIconList() goes on to
    // fetchList().
    copyGlobalLists();
}

// The form stays valid across the waits because it lives in the frame of createIconList(), which
// awaits this task.
Task PromoSpot::fetchList(const Form& form) {
    VorlaneWeb::VLWeb& started = VorlaneWeb::VLWeb::Instance(world());
    co_await seconds(0.1);
    Ref<VorlaneWeb::VLWeb> web = ref(started);
    if (!web) co_return;
    web->retrieveText(myIconList, form, 4, 10);
    while (web && !web->status) co_await endOfFrame();
    if (!web) co_return;
    // An error or a reply that does not parse leaves listArray empty, and createIconList() then
    // ends without touching the icon on screen.
    if (!web->error)
        if (std::optional<PromoList> list = parsePromoList(web->textResult)) {
            if (list->period > 10) waitTimeNextReload = static_cast<float>(list->period);
            listArray = list->names;
        }
    web->destroyInstance();
}

// The pre-downloaded icon of the entry; null when the pre-download has not got that far or
// found no picture for it (the icon is then loaded here).
TexturePtr PromoSpot::preDownloadedIcon(const std::string& entry) {
    GlobalVariables* global = GlobalVariables::find(world());
    // Icons pair with names by position, which holds for the list copied from GlobalVariables;
    // fetchList() does not set spotNumber(), so a fetched list does not raise it above 0.
    if (!global || spotNumber() <= 0) return nullptr;
    const std::vector<TexturePtr>& icons = promoGlobalLists(*global, kind_, variant_).icons;
    // Both bounds are needed, as the shared icons arrive one by one after the names.
    for (size_t i = 0; i < listArray.size() && i < icons.size(); ++i)
        if (listArray[i] == entry && icons[i]) return icons[i];
    return nullptr;
}

void PromoSpot::click() {
    // Nothing picked yet: there is no offer to ask the server about.
    if (loading || myPictureName.empty()) return;
    // Blocks further clicks until the app resumes or spinnerAndReload() times out; getRedirect()
    // does not clear it.
    loading = true;
    deltaTimeStamp = 0;
    startTask(getRedirect(myRedirectURL, myPictureName));
}

Task PromoSpot::getRedirect(std::string url, std::string query) {
    VorlaneWeb::RedirectRequest request = redirectRequest(std::move(url), std::move(query));
    co_await VorlaneWeb::getRedirect(world(), std::move(request));
}

VorlaneWeb::RedirectRequest PromoSpot::redirectRequest(std::string url, std::string query) const {
    using Request = VorlaneWeb::RedirectRequest;
    Request r;
    r.endpoint = std::move(url);
    // For "chess.png" the item is "chess" while redirect_id stays "chess.png"; both must be taken
    // before query is moved from below.
    r.item = query.substr(0, query.rfind(".png"));
    r.ownFields = {{"pl", "y"}, {"redirect_id", query}};
    r.query = std::move(query);
    r.noRedirect = true;
    r.timeout1 = 2;
    r.timeout2 = 5;
    if (kind_ == PromoKind::App) {
        r.analytics = Request::Analytics{"appspot", "appspot_click", Request::AnalyticsValue::ReplyWithoutStorePrefix};
    } else {
        r.analytics = Request::Analytics{"shopspot", "shopspot_click", Request::AnalyticsValue::Reply};
        // The shop's links are opened exactly as the server wrote them.
        r.repairSlashQuestion = false;
    }
    return r;
}

void PromoSpot::spinnerAndReload() {
    World& w = world();
    const float now = w.time().realtimeSinceStartup();
    if (activeFlag() && !loading && now > timerForReload + waitTimeNextReload) {
        // Moved on before the task starts, so the following calls wait a full period instead of
        // each starting another pick.
        timerForReload = now;
        startTask(createIconList());
    }
    if (!loading) return;
    deltaTimeStamp += w.time().deltaTime();
    // Checked before the image test below, so the loading state ends even when there is no spinner
    // image to draw.
    if (deltaTimeStamp > 5) loading = false;
    if (!loadImage || loadImage->width() <= 0 || loadImage->height() <= 0) return;

    Gui& gui = w.gui();
    const float W = static_cast<float>(gui.screenWidth()), H = static_cast<float>(gui.screenHeight());
    // S fits the image to the screen, and the spinner takes a fifth of that: 256 x 256 on 1920 x
    // 1080 gives S = 4.21875 and a side of 216 pixels.
    const float S = std::min(H / static_cast<float>(loadImage->height()), W / static_cast<float>(loadImage->width()));
    if (savedTime < now) {
        // Steps of 30 degrees, at least 0.1 seconds apart, make a full turn in twelve steps, 1.2
        // seconds or more.
        rotAngle += 30;
        if (rotAngle >= 360) rotAngle = 0;
        savedTime = now + 0.1f;
    }
    gui.color = Color::white();
    gui.depth = setToFront;
    const float width = S * static_cast<float>(loadImage->width()) / 5, height = S * static_cast<float>(loadImage->height()) / 5;
    const Rect r{(W - width) / 2, (H - height) / 2, width, height};
    gui.drawTexture(r, backgroundTexture);
    // The background is drawn before the rotation and stays upright; putting the matrix back keeps
    // later drawing unrotated.
    const Affine2 kept = gui.matrix;
    gui.rotateAroundPivot(rotAngle, {W / 2, H / 2});
    gui.drawTexture(r, loadImage);
    gui.matrix = kept;
}

void PromoSpot::trace(const std::string& line) const {
    if (debugOn) world().log().log((kind_ == PromoKind::App ? "Appspot: " : "Shopspot: ") + line);
}

}  // namespace vx
