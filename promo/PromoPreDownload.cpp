/*
 * Fetches one promotion list and then its icons, one after another, and publishes both in
 * GlobalVariables. awake() fills in the endpoints from which start() chooses before it launches
 * startWork(). Names and period are published before the first icon, so a reader such as PromoSpot
 * can see names whose icons have not arrived yet. GlobalVariables is looked up again after the
 * waits instead of being held across them.
 */
#include "promo/PromoPreDownload.h"

#include <memory>
#include <optional>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "promo/PromoList.h"
#include "shell/GlobalVariables.h"
#include "web/VLWeb.h"

namespace vx {

void PromoPreDownload::awake() {
    // Tested before anything else, so a duplicate is neither kept across scene loads nor given
    // endpoints.
    if (hasTwin()) {
        world().destroy(&object());
        return;
    }
    world().dontDestroyOnLoad(object());
    const PromoEndpoints android = promoEndpoints(world(), kind_, PromoVariant::Android);
    const PromoEndpoints ios = promoEndpoints(world(), kind_, PromoVariant::IOS);
    const PromoEndpoints windows = promoEndpoints(world(), kind_, PromoVariant::Windows);
    myIconUrlAndroid = android.iconBase;
    myIconListAndroid = android.list;
    myIconUrlIOS = ios.iconBase;
    myIconListIOS = ios.list;
    myIconUrlWindows = windows.iconBase;
    myIconListWindows = windows.list;
}

void PromoPreDownload::start() {
    activeFlag() = true;
    myIconUrl = myIconUrlAndroid;
    myIconList = myIconListAndroid;
    startTask(startWork());
}

Task PromoPreDownload::startWork() {
    const Form form = promoListForm(world());
    co_await seconds(2);

    VorlaneWeb::VLWeb& started = VorlaneWeb::VLWeb::Instance(world());
    started.retrieveText(myIconList, form, 4, 10);
    Ref<VorlaneWeb::VLWeb> web = ref(started);
    while (web && !web->status) co_await endOfFrame();
    std::optional<PromoList> list;
    if (web && !web->error) list = parsePromoList(web->textResult);
    if (web) web->destroyInstance();
    if (list) {
        listArray = list->names;
        if (GlobalVariables* global = GlobalVariables::find(world())) {
            // The members are references, so the assignments below write straight into
            // GlobalVariables.
            PromoGlobalLists lists = promoGlobalLists(*global, kind_, PromoVariant::Android);
            lists.number = list->period;
            lists.names = list->names;
        }
        trace("list: " + std::to_string(listArray.size()) + " entries, period " + std::to_string(list->period));
    }

    for (const std::string& name : listArray) {
        myPictureName = name + ".png";
        auto icon = std::make_shared<TexturePtr>();
        // Named first: a braced temporary in a co_await's arguments is destroyed twice by GCC 12.
        PromoIconRequest request{promoIconPlace(kind_), myPictureName, myIconUrl + myPictureName, form, 0};
        co_await loadPromoIcon(world(), std::move(request), icon);
        if (!*icon) trace("no icon for " + name);
        // A missing icon is pushed as null to keep positions in step with the names: starting from
        // an empty list, if the second of three names has no picture, the third icon still lands
        // at index 2, where PromoSpot::preDownloadedIcon() looks for it.
        if (GlobalVariables* global = GlobalVariables::find(world()))
            promoGlobalLists(*global, kind_, PromoVariant::Android).icons.push_back(*icon);
    }
    // Set after a failed list too; PromoSpot::waitForPreDownload() would otherwise wait for as
    // long as this component exists.
    done = true;
}

void PromoPreDownload::trace(const std::string& line) const {
    if (debugOn) world().log().log((kind_ == PromoKind::App ? "Appspot: " : "Shopspot: ") + line);
}

}  // namespace vx
