/*
 * Draws the small icon in each GUI pass and opens the dialog on a click. start reads the picture's
 * size, which layout needs to scale and place the icon; onGui then lays it out again each time, so
 * it follows a change of screen size. The click only sets socialActive on the dialog, whose own
 * update and onGui do the rest.
 */
#include "promo/socialNetworksIcon.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "promo/SocialLinks.h"
#include "promo/socialNetworks.h"
#include "shell/GlobalVariables.h"

namespace vx {

void socialNetworksIcon::start() {
    if (facebookIcon) {
        iconHeight = facebookIcon->height();
        iconWidth = facebookIcon->width();
    }
    // In a family app the object switches itself off before any layout, if the component asks for
    // it.
    const GlobalVariables* global = GlobalVariables::find(world());
    if (global && global->familyApp && DeactivateOnFamilyApp) {
        object().setActive(false);
        return;
    }
    layout();
}

void socialNetworksIcon::layout() {
    const Platform& p = world().platform();
    const float W = static_cast<float>(p.screenWidth), H = static_cast<float>(p.screenHeight);
    sWidth = W;
    sHeigth = H;
    placingx = W / 2;
    placingy = H / 2;
    // The configured size stays; every pass scales it afresh for the current screen.
    edge_ = iconSize;
    if (!simulatesPhone(world(), SimulatePhoneInEditor)) edge_ /= iconSizeDivisor(screenDiagonalMm(world()));
    // An icon without a known size keeps its last corner and proportion, which also avoids a
    // division by zero.
    if (iconHeight <= 0 || iconWidth <= 0) return;
    // The smaller ratio governs: a 128 x 128 icon on 1080 x 1920 gives min(15, 8.44) = 8.44, so an
    // edge of 20 covers about 169 pixels.
    myProportion = std::min(H / static_cast<float>(iconHeight), W / static_cast<float>(iconWidth));
    const Vec2 corner = placeCorner(*this, W, H, myProportion, edge_, edge_, MiddleRow::Centred);
    adX = corner.x;
    adY = corner.y;
}

Rect socialNetworksIcon::iconRect() const { return {adX, adY, edge_ * myProportion, edge_ * myProportion}; }

void socialNetworksIcon::onGui() {
    Gui& gui = world().gui();
    gui.depth = setToFront;
    layout();
    myGuiStyle.normalBackground = facebookIcon;
    if (!gui.button(iconRect(), "", myGuiStyle)) return;
    // A scene without the dialog ignores the click.
    if (socialNetworks* menu = socialNetworks::find(world())) menu->socialActive = true;
}

void socialNetworksIcon::OpenFacebookPage() {
    const SocialLinks& links = SocialLinks::of(world());
    // One click opens one page: the web page only when the app's link was refused.
    if (!world().platform().openUrl(links.facebookAppPageUrl)) world().platform().openUrl(links.facebookPageUrl);
}

}  // namespace vx
