/*
 * Builds a market link from the given package name, or failing that from the name of the button's
 * texture, and has the platform open it.
 */
#include "promo/appListLoadGame.h"

#include <string>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiImage.h"

namespace vx {

void appListLoadGame::onClick(std::string_view app) {
    std::string package(app);
    if (package.empty())
        if (const auto* image = object().getComponent<UiImage>(); image && image->texture) package = image->texture->name;
    if (package.empty()) return;
    world().platform().openUrl("market://details?id=" + package);
}

}  // namespace vx
