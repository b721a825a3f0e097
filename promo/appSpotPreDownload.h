#pragma once
// The app list's pre-download: kept across scene loads, fetches the list of the maker's other
// apps once per app run and every icon of it into GlobalVariables (appSpotlistArrayAndroid,
// appSpotNumberAndroid, appSpotsImgAndroid).
#include "promo/PromoPreDownload.h"

namespace vx {

class appSpotPreDownload : public PromoPreDownload {
public:
    appSpotPreDownload() : PromoPreDownload(PromoKind::App, "appSpotsImgAndroid") {}

    bool appSpotActive = true;

protected:
    bool& activeFlag() override { return appSpotActive; }
    bool hasTwin() const override;
};

}  // namespace vx
