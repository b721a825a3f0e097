/*
 * Builds the store link from the global object's bundle identifier, or from the default when that
 * object is missing or its identifier is empty.
 */
#include "menus/RatingKeys.h"

#include "shell/AppIdentity.h"
#include "shell/GlobalVariables.h"

namespace vx::rating {

std::string storePage(World& world) {
    const GlobalVariables* global = GlobalVariables::find(world);
    const std::string id = global && !global->global_app_build_id.empty()
                               ? global->global_app_build_id
                               : std::string(AppIdentity::kDefaultBundleIdentifier);
    return "market://details?id=" + id;
}

}  // namespace vx::rating
