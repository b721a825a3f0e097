/*
 * Reports a twin once the world holds more than one component of this type.
 */
#include "promo/shopSpotPreDownload.h"

#include "engine/core/World.h"

namespace vx {

bool shopSpotPreDownload::hasTwin() const {
    std::vector<shopSpotPreDownload*> all;
    world().findObjectsOfType(all);
    return all.size() > 1;
}

}  // namespace vx
