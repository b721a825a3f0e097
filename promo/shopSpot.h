#pragma once
// The shop icon: picks one of the maker's shop offers as the app icon picks an app, and shows
// it on a raw-image button of the 2D UI layer (shopSpotButton, which starts transparent and
// off). A click on the button (bound to click()) opens the offer through the redirect
// protocol. Only the "Android" variant (by object name) works; "IOS" and "Windows" rest.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "promo/PromoSpot.h"

namespace vx {

class SceneObject;

class shopSpot : public PromoSpot {
public:
    static constexpr std::string_view kObjectName = "Shop Spot Android";

    shopSpot() : PromoSpot(PromoKind::Shop) {}

    Ref<SceneObject> shopSpotButton;
    Color color = Color::white();
    bool setShopSpot = false;
    bool shopSpotActive = false;
    bool shopSpotShow = false;
    int32_t shopSpotnumber = 0;

    void awake() override;
    void onGui() override;
    // The button lives on another object: it goes and comes with this one (the rating prompt
    // switches the shop icon off while it asks).
    void onEnable() override;
    void onDisable() override;

protected:
    bool& activeFlag() override { return shopSpotActive; }
    int32_t& spotNumber() override { return shopSpotnumber; }
    const PromoPreDownload* preDownload() const override;
    void pickStarted() override;
    void iconReady(const std::string& address) override;

private:
    void tintButton(float alpha);
};

}  // namespace vx
