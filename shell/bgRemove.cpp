/*
 * Looks for the brand anywhere in the bundle identifier and deactivates the object when it is
 * absent.
 */
#include "shell/bgRemove.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace vx {

void bgRemove::awake() {
    if (world().platform().applicationIdentifier.find(kSisterBrand) == std::string::npos) object().setActive(false);
}

}  // namespace vx
