#pragma once
// The shop list's pre-download: kept across scene loads, fetches the list of the maker's shop
// offers once per app run and every icon of it into GlobalVariables (shopSpotlistArrayAndroid,
// shopSpotNumberAndroid, shopSpotsImgAndroid).
#include "promo/PromoPreDownload.h"

namespace vx {

class shopSpotPreDownload : public PromoPreDownload {
public:
    shopSpotPreDownload() : PromoPreDownload(PromoKind::Shop, "shopSpotsImgAndroid") {}

    bool shopSpotActive = true;

protected:
    bool& activeFlag() override { return shopSpotActive; }
    bool hasTwin() const override;
};

}  // namespace vx
