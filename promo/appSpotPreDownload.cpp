/*
 * Reports a twin once the world holds more than one component of this type.
 */
#include "promo/appSpotPreDownload.h"

#include "engine/core/World.h"

namespace vx {

bool appSpotPreDownload::hasTwin() const {
    std::vector<appSpotPreDownload*> all;
    world().findObjectsOfType(all);
    return all.size() > 1;
}

}  // namespace vx
