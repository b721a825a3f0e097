/*
 * Shows the picked offer on a separate button object. iconReady only sets flags; the next onGui
 * pass switches the button on, gives it the texture and makes it opaque. setShopSpot marks that
 * work as done, so it runs once per icon and not in every pass.
 */
#include "promo/shopSpot.h"

#include "engine/core/World.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/UiRawImage.h"
#include "promo/shopSpotPreDownload.h"

namespace vx {

void shopSpot::awake() {
    tintButton(0);
    if (SceneObject* button = shopSpotButton.get()) button->setActive(false);
    PromoSpot::awake();
}

void shopSpot::tintButton(float alpha) {
    color.a = alpha;
    if (SceneObject* button = shopSpotButton.get())
        if (auto* image = button->getComponent<UiRawImage>()) image->color = color;
}

// onDisable switched the button off, so clearing the flag makes the next GUI pass show it again
// with the icon already loaded.
void shopSpot::onEnable() { setShopSpot = false; }

void shopSpot::onDisable() {
    if (SceneObject* button = shopSpotButton.get()) button->setActive(false);
}

const PromoPreDownload* shopSpot::preDownload() const { return world().findObjectOfType<shopSpotPreDownload>(); }

void shopSpot::pickStarted() {
    if (auto* analytics = world().system<Analytics>()) analytics->logEvent("shopspot", "shopspot", "show");
}

// Clearing setShopSpot makes a later pick replace the texture of a button that is already showing.
void shopSpot::iconReady(const std::string&) {
    shopSpotShow = true;
    setShopSpot = false;
}

void shopSpot::onGui() {
    if (shopSpotShow && !setShopSpot) {
        if (SceneObject* button = shopSpotButton.get()) {
            button->setActive(true);
            if (auto* image = button->getComponent<UiRawImage>()) image->texture = tempImage;
        }
        tintButton(1);
        setShopSpot = true;
    }
    spinnerAndReload();
}

}  // namespace vx
