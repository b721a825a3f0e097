#pragma once
// The small icon in the menus that opens the social-network dialog ("Social Networks Menu"),
// drawn in the GUI pass at one of nine positions and sized by the screen's physical diagonal.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gfx/Texture.h"
#include "promo/ScreenPlacement.h"

namespace vx {

class socialNetworksIcon : public Component, public ScreenPlacement {
public:
    TexturePtr facebookIcon;
    float guiRatio = 0;
    float placingx = 0, placingy = 0;
    float sWidth = 0, sHeigth = 0;
    int32_t setToFront = -1000000;
    float iconSize = 20;
    bool SimulatePhoneInEditor = true;
    float myProportion = 1;
    float adX = 0, adY = 0;
    int32_t iconHeight = 0, iconWidth = 0;
    bool DeactivateOnFamilyApp = false;
    GuiStyle myGuiStyle;

    // Opens the maker's page in the Facebook app, or in the browser when the app link cannot
    // be handed over.
    void OpenFacebookPage();
    // The icon's rectangle after the last layout.
    Rect iconRect() const;

    void start() override;
    void onGui() override;

private:
    void layout();
    float edge_ = 0;  // the icon edge L of the last layout, in icon pixels
};

}  // namespace vx
