#pragma once
// The app icon that floats over the menus: one of the maker's other apps, picked at random
// (earlier entries of the server's list more often), drawn in the GUI pass at one of nine
// positions with a grow-in after each load and a gentle pulse, sized by the screen's physical
// diagonal. A click opens the app's store page through the redirect protocol. Only the
// "Android" variant (by object name) works; "IOS Free" and "Windows Phone" rest.
#include <cstdint>

#include "engine/gui/GuiStyle.h"
#include "promo/PromoSpot.h"
#include "promo/ScreenPlacement.h"

namespace vx {

class appSpot : public PromoSpot, public ScreenPlacement {
public:
    static constexpr std::string_view kObjectName = "App Spot Android";

    appSpot() : PromoSpot(PromoKind::App) {}

    float guiRatio = 0;
    float placingx = 0, placingy = 0;
    float sWidth = 0, sHeigth = 0;
    float dpi = 300;
    float inch = 25.4f;
    float iconSize = 20;
    bool SimulatePhoneInEditor = true;
    float myProportion = 1;
    float adX = 0, adY = 0;
    bool appSpotActive = false;
    bool appSpotShow = false;
    bool IconPulseON = true;
    float IconPulseSize = 2;
    bool IconGrowLoadON = true;
    float IconGrowLoad = 0;
    float PulseChangeTime = 0.05f;
    int32_t growPerFrame = 1;
    float iconGrow = 0;
    float myPulseTime = 0;
    Rect rectIcon;
    float rectIconSize = 0, rectIconX = 0, rectIconY = 0;
    bool minusState = false;
    GuiStyle myGuiStyle;
    int32_t appSpotnumber = 0;

    // Computes rectIcon for the current screen (in quarter pixels while pulsing).
    void placeImage();

    void awake() override;
    void onGui() override;

protected:
    bool& activeFlag() override { return appSpotActive; }
    int32_t& spotNumber() override { return appSpotnumber; }
    const PromoPreDownload* preDownload() const override;
    void iconReady(const std::string& address) override;

private:
    Rect pulseRect() const;
    void stepPulse(float now);
};

}  // namespace vx
