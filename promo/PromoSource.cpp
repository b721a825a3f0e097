/*
 * Maps a promotion kind and a platform variant to server addresses, a cache place and the matching
 * members of GlobalVariables. The functions keep no state of their own: PromoPreDownload and
 * PromoSpot reach the same lists by passing the same kind and variant.
 */
#include "promo/PromoSource.h"

#include "shell/GlobalVariables.h"
#include "web/AppQueryForm.h"
#include "web/ServerHosts.h"

namespace vx {

// For App and Android the list address is androidAdServer + "/android/ad/appspot/appspot_list.pl".
// None yields empty strings, not a default server.
PromoEndpoints promoEndpoints(World& world, PromoKind kind, PromoVariant variant) {
    const VorlaneWeb::ServerHosts& hosts = VorlaneWeb::ServerHosts::of(world);
    const std::string spot = kind == PromoKind::App ? "appspot" : "shopspot";
    std::string base;
    switch (variant) {
    case PromoVariant::Android: base = hosts.androidAdServer + "/android/ad/" + spot + "/"; break;
    case PromoVariant::IOS: base = hosts.iosAdServer + "/games/ad/" + spot + "/"; break;
    case PromoVariant::Windows: base = hosts.windowsAdServer + "/games/wp/ad/" + spot + "/"; break;
    case PromoVariant::None: return {};
    }
    return {base + spot + "_list.pl", base, base + "redirect.pl"};
}

PromoIconPlace promoIconPlace(PromoKind kind) {
    if (kind == PromoKind::App) return {"appspot", "_VorlaneBasic/as/"};
    return {"shopspot", "_VorlaneBasic/sh/"};
}

PromoVariant promoVariantOf(PromoKind kind, std::string_view name) {
    auto has = [name](std::string_view part) { return name.find(part) != std::string_view::npos; };
    if (has("Android")) return PromoVariant::Android;
    // An app object named "IOS" matches nothing and gives None, while the same name on a shop
    // object gives IOS. The search is case-sensitive and finds the words anywhere in the name.
    if (has(kind == PromoKind::App ? "IOS Free" : "IOS")) return PromoVariant::IOS;
    if (has(kind == PromoKind::App ? "Windows Phone" : "Windows")) return PromoVariant::Windows;
    return PromoVariant::None;
}

// The result refers to members of g and copies nothing: writes through it change g, and it must
// not be used after g is gone.
PromoGlobalLists promoGlobalLists(GlobalVariables& g, PromoKind kind, PromoVariant variant) {
    const bool app = kind == PromoKind::App;
    switch (variant) {
    case PromoVariant::IOS:
        return app ? PromoGlobalLists{g.appSpotlistArrayIOS, g.appSpotNumberIOS, g.appSpotsImgIOS}
                   : PromoGlobalLists{g.shopSpotlistArrayIOS, g.shopSpotNumberIOS, g.shopSpotsImgIOS};
    case PromoVariant::Windows:
        return app ? PromoGlobalLists{g.appSpotlistArrayWindows, g.appSpotNumberWindows, g.appSpotsImgWindows}
                   : PromoGlobalLists{g.shopSpotlistArrayWindows, g.shopSpotNumberWindows, g.shopSpotsImgWindows};
    case PromoVariant::Android:
    case PromoVariant::None:
        // None shares the Android lists, although promoEndpoints() gives it no address.
        break;
    }
    return app ? PromoGlobalLists{g.appSpotlistArrayAndroid, g.appSpotNumberAndroid, g.appSpotsImgAndroid}
               : PromoGlobalLists{g.shopSpotlistArrayAndroid, g.shopSpotNumberAndroid, g.shopSpotsImgAndroid};
}

Form promoListForm(World& world) {
    Form form;
    // Without GlobalVariables the form holds just the two fixed fields.
    if (const GlobalVariables* global = GlobalVariables::find(world))
        form = VorlaneWeb::appQueryForm(global->global_app_query);
    form.emplace_back("pl", "y");
    form.emplace_back("version", "2");
    return form;
}

}  // namespace vx
