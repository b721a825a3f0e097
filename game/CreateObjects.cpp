/*
 * Makes a one-pixel texture on start, calling apply() after the pixel is set.
 */
#include "game/CreateObjects.h"

namespace vx {

void CreateObjects::start() {
    blackTexture = std::make_shared<Texture>(1, 1);
    blackTexture->name = "blackTexture";
    blackTexture->setPixel(0, 0, Color::black());
    blackTexture->apply();
}

}  // namespace vx
